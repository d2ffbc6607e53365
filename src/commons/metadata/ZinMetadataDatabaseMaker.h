// Making the metadata database, and the first run of a machine.
//
// `MakeMetadataDatabase` is the one way a metadata database is made: the
// program makes the local server's database with it on its first run, and
// scripts/make-metadata-database (through tools/metadatadb) calls it too. It
// runs the DDL script that tools/schemagen.py generates from schema/metadata
// and the seed rows of schema/metadata/seed.sql, both compiled into the
// library.
//
// `RegisterLocalDatabase` gives a database that was opened by its file path
// an alias on the local server, so that the archive services (which work on
// aliases) can back it up, restore and optimise it.
//
// The functions open their own connections; call them from one thread.
#pragma once

#include <string>

namespace meta {

// The scripts of schema/metadata, as the build embeds them.
extern const char* const kMetadataSchemaScript;
extern const char* const kMetadataSeedScript;

// Creates the metadata database file `path` (embedded, user SYSDBA, page size
// 8192, character set UTF8), runs the schema script and the seed rows, whose
// folders start at `common_data_folder` (the documents folder is the
// platform's, the engine's home this machine's). Raises rtl::Exception when
// the file exists already (it is never overwritten) or its folder is missing;
// a failing statement removes the half-made file and raises what it raised.
void MakeMetadataDatabase(const std::string& path, const std::string& common_data_folder);

// Makes the local server's metadata database in the common data folder when
// it is missing (its folder too); true when it made one. An explicitly
// configured path (MetadataSettings::local_metadata_path) is made the same
// way, with the common data folder as the seed's base.
bool EnsureLocalMetadataDatabase();

// The alias of the suite on the local server whose path is `path`; when none
// has it, registers one named `wanted_alias` (or, when that name is taken by
// another path, the first free "<wanted_alias>-<n>", n from 2) and returns
// it. Makes the local metadata database first when it is missing.
std::string RegisterLocalDatabase(const std::string& suite, const std::string& wanted_alias,
                                  const std::string& path);

}  // namespace meta
