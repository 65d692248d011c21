# A table of modules and the one direction between them, as tests/layering reads it: lines
# "module NAME: DEP DEP ..." and "group: NAME NAME ...". Macros, so that the table variable grows in the
# caller's scope.

# module_table_add(TABLE NAME [DEPS dep...]): NAME's files include only NAME itself, the modules after DEPS and,
# inside a group, the group's other members.
macro(module_table_add table name)
  cmake_parse_arguments(module_table "" "" "DEPS" ${ARGN})
  string(REPLACE ";" " " module_table_deps "${module_table_DEPS}")
  string(APPEND ${table} "module ${name}: ${module_table_deps}\n")
endmacro()

# module_table_group(TABLE NAME NAME...): modules that may include each other.
macro(module_table_group table)
  string(REPLACE ";" " " module_table_members "${ARGN}")
  string(APPEND ${table} "group: ${module_table_members}\n")
endmacro()
