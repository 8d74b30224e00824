# Empty dependencies file for kaarto_core.
# This may be replaced when dependencies are built.
