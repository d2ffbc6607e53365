// make_metadata_database --common-data DIR <path.fdb>: makes a new metadata
// database with the program's own maker (ZinMetadataDatabaseMaker.h), for
// scripts/make-metadata-database. Exits 1 with the error on standard error.
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

#include "commons/metadata/ZinMetadataDatabaseMaker.h"

int main(int argc, char** argv) {
  if (argc != 4 || std::strcmp(argv[1], "--common-data") != 0) {
    std::cerr << "usage: make_metadata_database --common-data DIR <path.fdb>\n";
    return 2;
  }
  try {
    meta::MakeMetadataDatabase(argv[3], argv[2]);
  } catch (const std::exception& error) {
    std::cerr << "make-metadata-database: " << error.what() << "\n";
    return 1;
  }
  std::cout << "make-metadata-database: made " << argv[3] << "\n";
  return 0;
}
