# Writes a C++ source holding the metadata database's DDL script and seed rows
# as two string constants, so that the program makes its metadata database
# from the same text scripts/make-metadata-database uses, with no file to ship.
# cmake -DDDL=<metadata.sql> -DSEED=<seed.sql> -DOUTPUT=<file.cpp> -P EmbedMetadataScripts.cmake
file(READ ${DDL} ddl_text)
file(READ ${SEED} seed_text)
set(delimiter "zin_sql")
foreach(text IN ITEMS "${ddl_text}" "${seed_text}")
  string(FIND "${text}" ")${delimiter}\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "The metadata scripts hold the text )${delimiter}\"")
  endif()
endforeach()
file(WRITE ${OUTPUT}.tmp
  "// Generated from schema/metadata by cmake/EmbedMetadataScripts.cmake; do not edit.\n"
  "#include \"commons/metadata/ZinMetadataDatabaseMaker.h\"\n\n"
  "namespace meta {\n\n"
  "const char* const kMetadataSchemaScript = R\"${delimiter}(${ddl_text})${delimiter}\";\n\n"
  "const char* const kMetadataSeedScript = R\"${delimiter}(${seed_text})${delimiter}\";\n\n"
  "}  // namespace meta\n")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
