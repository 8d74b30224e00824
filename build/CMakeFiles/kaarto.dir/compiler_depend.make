# Empty compiler generated dependencies file for kaarto.
# This may be replaced when dependencies are built.
