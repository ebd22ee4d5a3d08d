'use strict';
// The database behind the server: PostgreSQL when a postgres:// address is given, else the
// SQLite file. Both keep the same interface (see SqliteStore).
const { SqliteStore } = require('./SqliteStore');
const { PostgresStore } = require('./PostgresStore');

function isPostgresUrl(url) {
  return typeof url === 'string' && /^postgres(ql)?:\/\//i.test(url);
}

async function openStore({ databaseUrl, sqliteFile }) {
  if (databaseUrl) {
    if (!isPostgresUrl(databaseUrl)) throw new Error('DATABASE_URL must be a postgres:// or postgresql:// address');
    return PostgresStore.open(databaseUrl);
  }
  return SqliteStore.open(sqliteFile);
}

module.exports = { openStore, isPostgresUrl };
