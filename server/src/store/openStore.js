'use strict';
// The database behind the server: PostgreSQL when a postgres:// address is given, else the
// SQLite file. Both keep the same interface (see SqliteStore).
const { SqliteStore } = require('./SqliteStore');
const { PostgresStore } = require('./PostgresStore');

function isPostgresUrl(url) {
  return typeof url === 'string' && /^postgres(ql)?:\/\//i.test(url);
}

// ladderOptions: { step, refreshMs } of the rank ladder (tests use small ones).
async function openStore({ databaseUrl, sqliteFile, ladderOptions }) {
  if (databaseUrl) {
    if (!isPostgresUrl(databaseUrl)) throw new Error('DATABASE_URL must be a postgres:// or postgresql:// address');
    return PostgresStore.open(databaseUrl, { ladderOptions });
  }
  return SqliteStore.open(sqliteFile, ladderOptions);
}

module.exports = { openStore, isPostgresUrl };
