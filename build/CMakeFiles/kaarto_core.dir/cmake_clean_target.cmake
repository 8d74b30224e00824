file(REMOVE_RECURSE
  "libkaarto_core.a"
)
