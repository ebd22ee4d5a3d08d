'use strict';
// The players' records in PostgreSQL (npm pg), for many server processes sharing one
// database: every answer is read from and written to the database, so any process can serve
// any player. Every query is sent with parameters; nothing a client sends becomes SQL text.
const pg = require('pg');
const { RECORD_COLUMNS, BOARD_SELECT, BOARD_ORDER, SCHEMA_VERSION, boardEntry } = require('./columns');
const { newPlayerId } = require('../Tokens');
const { RankLadder } = require('./RankLadder');

// Counts and 64-bit columns come back as numbers: every stored value is within the exact
// range of a JavaScript number (the save checks see to it).
const INT8_OID = 20;
const types = {
  getTypeParser: (oid, format) => (oid === INT8_OID ? (text) => Number(text) : pg.types.getTypeParser(oid, format)),
};

// Held while migrating, so that processes starting together migrate one after the other.
const MIGRATION_LOCK = 0x42726963;

const MIGRATIONS = {
  1: `CREATE TABLE players (
      player_id TEXT PRIMARY KEY,
      name TEXT,
      app_version INTEGER NOT NULL,
      platform INTEGER NOT NULL,
      collected_coin BIGINT NOT NULL,
      destroyed_block INTEGER NOT NULL,
      killed_enemy INTEGER NOT NULL,
      buy_power INTEGER NOT NULL,
      buy_bullet INTEGER NOT NULL,
      buy_show_hidden_block INTEGER NOT NULL,
      coin BIGINT NOT NULL,
      total_score INTEGER NOT NULL,
      last_level_unlock INTEGER NOT NULL,
      updated_at BIGINT NOT NULL
    );
    CREATE INDEX IF NOT EXISTS players_by_score ON players (total_score DESC, player_id COLLATE "C")`,
  // The board's index also holds what a board entry shows, so a page is read from it alone.
  2: `ALTER TABLE players ADD COLUMN owner_hash TEXT;
    CREATE TABLE tokens (token_hash TEXT PRIMARY KEY, created_at BIGINT NOT NULL);
    DROP INDEX IF EXISTS players_by_score;
    CREATE INDEX players_by_score ON players (total_score DESC, player_id COLLATE "C")
      INCLUDE (coin, destroyed_block, killed_enemy)`,
};

const columns = RECORD_COLUMNS.map(([, column]) => column);
const values = (record) => RECORD_COLUMNS.map(([member]) => record[member]);
const INSERT = `INSERT INTO players (player_id, owner_hash, ${columns.join(', ')}, updated_at)
  VALUES ($1, $2, ${columns.map((_, i) => `$${i + 3}`).join(', ')}, $${columns.length + 3})`;
// As in the SQLite store: a record without an owner goes to the first token that saves it.
const UPDATE = `UPDATE players SET ${columns.map((c, i) => `${c} = $${i + 3}`).join(', ')},
    owner_hash = COALESCE(owner_hash, $2), updated_at = $${columns.length + 3}
  WHERE player_id = $1 AND (owner_hash IS NULL OR owner_hash = $2)`;
// Ids compare byte by byte, as in SQLite, whatever the database's collation.
const ORDER = BOARD_ORDER.replace('player_id', 'player_id COLLATE "C"');

// The board walks and counts of the rank ladder, as in the SQLite store.
const BOARD_KEY = 'total_score AS score, player_id AS "playerId"';
const ABOVE = `SELECT (SELECT COUNT(*) FROM players WHERE total_score > $1)
  + (SELECT COUNT(*) FROM players WHERE total_score = $1 AND player_id COLLATE "C" < $2) AS n`;
const SAMPLE_FIRST = `SELECT ${BOARD_KEY} FROM players ORDER BY ${ORDER} LIMIT 1 OFFSET $1`;
const SAMPLE_AFTER = `SELECT * FROM (
    (SELECT ${BOARD_KEY} FROM players WHERE total_score = $1 AND player_id COLLATE "C" > $2
      ORDER BY player_id COLLATE "C" LIMIT $3 + 1)
    UNION ALL
    (SELECT ${BOARD_KEY} FROM players WHERE total_score < $1 ORDER BY ${ORDER} LIMIT $3 + 1)) AS near
  ORDER BY score DESC, "playerId" COLLATE "C" LIMIT 1 OFFSET $3`;
const BETWEEN_TIES = `SELECT COUNT(*) AS n FROM players
  WHERE total_score = $1 AND player_id COLLATE "C" > $2 AND player_id COLLATE "C" < $3`;
const BETWEEN_SCORES = `SELECT
    (SELECT COUNT(*) FROM players WHERE total_score = $1 AND player_id COLLATE "C" > $2)
  + (SELECT COUNT(*) FROM players WHERE total_score < $1 AND total_score > $3)
  + (SELECT COUNT(*) FROM players WHERE total_score = $3 AND player_id COLLATE "C" < $4) AS n`;

class PostgresStore {
  constructor(pool, url, ladderOptions = {}) {
    this.pool = pool;
    this.url = url;
    const one = async (sql, params) => (await this.pool.query(sql, params)).rows[0];
    this.ladder = new RankLadder({
      sample: async (after, skip) => (after
        ? await one(SAMPLE_AFTER, [after.score, after.playerId, skip])
        : await one(SAMPLE_FIRST, [skip])) ?? null,
      countAbove: async (key) => (await one(ABOVE, [key.score, key.playerId])).n,
      countBetween: async (from, to) => (from.score === to.score
        ? await one(BETWEEN_TIES, [to.score, from.playerId, to.playerId])
        : await one(BETWEEN_SCORES, [from.score, from.playerId, to.score, to.playerId])).n,
    }, ladderOptions);
  }

  static async open(url, { max = 10, ladderOptions } = {}) {
    const pool = new pg.Pool({ connectionString: url, max, types, connectionTimeoutMillis: 5000 });
    // A lost database connection is reported on the query that needed it; idle ones that
    // fail must not end the process.
    pool.on('error', () => {});
    const store = new PostgresStore(pool, url, ladderOptions);
    try {
      await store.migrate();
      await store.ladder.start();
    } catch (err) {
      await pool.end();
      throw new Error(`the PostgreSQL database cannot be used: ${err.message}`);
    }
    return store;
  }

  get kind() {
    return 'PostgreSQL';
  }

  // Runs `work` with one pooled client inside a transaction, committed when it returns.
  async transaction(work) {
    const client = await this.pool.connect();
    try {
      await client.query('BEGIN');
      await work(client);
      await client.query('COMMIT');
    } catch (err) {
      await client.query('ROLLBACK').catch(() => {});
      throw err;
    } finally {
      client.release();
    }
  }

  async migrate() {
    await this.transaction(async (client) => {
      await client.query('SELECT pg_advisory_xact_lock($1)', [MIGRATION_LOCK]);
      await client.query('CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)');
      const found = await client.query('SELECT version FROM schema_version');
      let version = found.rows.length ? found.rows[0].version : 0;
      const players = await client.query("SELECT to_regclass('players') IS NOT NULL AS present");
      if (version === 0 && players.rows[0].present) version = 1;
      if (version > SCHEMA_VERSION) {
        throw new Error(`schema version ${version} is newer than this server knows (${SCHEMA_VERSION})`);
      }
      this.migratedFrom = version;
      for (let next = version + 1; next <= SCHEMA_VERSION; next++) await client.query(MIGRATIONS[next]);
      await client.query('DELETE FROM schema_version');
      await client.query('INSERT INTO schema_version (version) VALUES ($1)', [SCHEMA_VERSION]);
    });
  }

  async ping() {
    await this.pool.query('SELECT 1');
  }

  async addTokenHash(hash) {
    await this.pool.query('INSERT INTO tokens (token_hash, created_at) VALUES ($1, $2)', [hash, Date.now()]);
  }

  async hasTokenHash(hash) {
    return (await this.pool.query('SELECT 1 FROM tokens WHERE token_hash = $1', [hash])).rowCount === 1;
  }

  async update(record, owner) {
    const updated = await this.pool.query(UPDATE, [record.playerId, owner, ...values(record), Date.now()]);
    if (updated.rowCount === 1) return 'updated';
    const exists = await this.pool.query('SELECT 1 FROM players WHERE player_id = $1', [record.playerId]);
    return exists.rowCount === 1 ? 'notOwner' : 'missing';
  }

  async create(record, owner) {
    const playerId = newPlayerId();
    await this.pool.query(INSERT, [playerId, owner, ...values(record), Date.now()]);
    return playerId;
  }

  async seed(records) {
    const updatedAt = Date.now();
    await this.transaction(async (client) => {
      // A few hundred rows a statement: far fewer round trips than one insert each.
      const chunk = 500;
      for (let start = 0; start < records.length; start += chunk) {
        const part = records.slice(start, start + chunk);
        const width = columns.length + 3;
        const rows = part.map((_, r) => `(${Array.from({ length: width }, (_, c) => `$${r * width + c + 1}`).join(', ')})`);
        const params = part.flatMap((rec) => [rec.playerId, rec.owner, ...values(rec), updatedAt]);
        await client.query(`INSERT INTO players (player_id, owner_hash, ${columns.join(', ')}, updated_at) VALUES ${rows.join(', ')}`, params);
      }
    });
  }

  async get(playerId) {
    const found = await this.pool.query(`SELECT player_id AS "playerId", owner_hash AS "ownerHash",
        ${RECORD_COLUMNS.map(([m, c]) => `${c} AS "${m}"`).join(', ')} FROM players WHERE player_id = $1`, [playerId]);
    return found.rows[0] ?? null;
  }

  async count() {
    return (await this.pool.query('SELECT COUNT(*) AS n FROM players')).rows[0].n;
  }

  async leaderBoard(page, pageSize) {
    const offset = page * pageSize;
    const found = await this.pool.query(`SELECT ${BOARD_SELECT} FROM players ORDER BY ${ORDER} LIMIT $1 OFFSET $2`, [pageSize, offset]);
    return found.rows.map((row, i) => boardEntry(row, offset + i + 1));
  }

  async entry(playerId) {
    if (!playerId) return null;
    const found = await this.pool.query(`SELECT ${BOARD_SELECT} FROM players WHERE player_id = $1`, [playerId]);
    const row = found.rows[0];
    if (!row) return null;
    return boardEntry(row, await this.ladder.rank({ score: row.totalScore, playerId }));
  }

  async close() {
    this.ladder.stop();
    await this.pool.end();
  }
}

module.exports = { PostgresStore };
