# Empty custom commands generated dependencies file for kaarto_assets.
# This may be replaced when dependencies are built.
