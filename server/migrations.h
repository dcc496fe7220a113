// The database schema as numbered migrations, applied in order at start, each once.
#pragma once

#include "server/pg.h"

namespace server {

// The newest schema version this build knows.
int LatestSchemaVersion();
// Applies the missing migrations in one transaction per migration, under an advisory lock so
// that servers starting together do not race. Returns the version now in force.
int Migrate(PgConnection& db);
// The version in force; 0 for an empty database.
int SchemaVersion(PgConnection& db);

}  // namespace server
