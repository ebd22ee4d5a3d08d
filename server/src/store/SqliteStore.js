'use strict';
// The players' records in one SQLite file (better-sqlite3): the embedded default. Every
// statement is prepared with parameters; nothing a client sends becomes part of the SQL text.
// The methods are async only to share the interface of the PostgreSQL store.
const fs = require('node:fs');
const path = require('node:path');
const Database = require('better-sqlite3');
const { RECORD_COLUMNS, BOARD_SELECT, BOARD_ORDER, SCHEMA_VERSION, boardEntry } = require('./columns');
const { newPlayerId } = require('../Tokens');
const { RankLadder } = require('./RankLadder');

const MIGRATIONS = {
  1: `CREATE TABLE players (
      player_id TEXT PRIMARY KEY,
      name TEXT,
      app_version INTEGER NOT NULL,
      platform INTEGER NOT NULL,
      collected_coin INTEGER NOT NULL,
      destroyed_block INTEGER NOT NULL,
      killed_enemy INTEGER NOT NULL,
      buy_power INTEGER NOT NULL,
      buy_bullet INTEGER NOT NULL,
      buy_show_hidden_block INTEGER NOT NULL,
      coin INTEGER NOT NULL,
      total_score INTEGER NOT NULL,
      last_level_unlock INTEGER NOT NULL,
      updated_at INTEGER NOT NULL
    );
    CREATE INDEX IF NOT EXISTS players_by_score ON players (total_score DESC, player_id);`,
  // The board's index also holds what a board entry shows, so a page is read from it alone.
  2: `ALTER TABLE players ADD COLUMN owner_hash TEXT;
    CREATE TABLE tokens (token_hash TEXT PRIMARY KEY, created_at INTEGER NOT NULL);
    DROP INDEX IF EXISTS players_by_score;
    CREATE INDEX players_by_score ON players (total_score DESC, player_id, coin, destroyed_block, killed_enemy);`,
};

class SqliteStore {
  constructor(file, ladderOptions = {}) {
    this.file = file;
    if (file !== ':memory:') fs.mkdirSync(path.dirname(file), { recursive: true });
    try {
      this.db = new Database(file);
      this.db.pragma('journal_mode = WAL');
      this.db.pragma('synchronous = NORMAL');
      this.db.pragma('busy_timeout = 5000');
      this.migrate();
    } catch (err) {
      if (this.db) this.db.close();
      const damaged = err.code === 'SQLITE_NOTADB' || err.code === 'SQLITE_CORRUPT' ? ' (damaged, or not an SQLite file)' : '';
      throw new Error(`the database ${file} cannot be used${damaged}: ${err.message}`);
    }
    this.prepare();
    this.ladder = new RankLadder({
      sample: async (after, skip) => (after ? this.sampleAfter.get({ ...after, skip }) : this.sampleFirst.get(skip)) ?? null,
      countAbove: async (key) => this.above.get(key).n,
      countBetween: async (from, to) =>
        (from.score === to.score ? this.betweenTies.get({ from: from.playerId, to: to.playerId, score: to.score })
          : this.betweenScores.get({ fromScore: from.score, from: from.playerId, toScore: to.score, to: to.playerId })).n,
    }, ladderOptions);
  }

  static async open(file, ladderOptions) {
    const store = new SqliteStore(file, ladderOptions);
    await store.ladder.start();
    return store;
  }

  get kind() {
    return 'SQLite';
  }

  migrate() {
    let version = this.db.pragma('user_version', { simple: true });
    // The first servers kept no version: their file has the players table at version 0.
    const hasPlayers = this.db.prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'players'").get();
    if (version === 0 && hasPlayers) version = 1;
    if (version > SCHEMA_VERSION) {
      throw new Error(`schema version ${version} is newer than this server knows (${SCHEMA_VERSION})`);
    }
    this.migratedFrom = version;
    this.db.transaction(() => {
      for (let next = version + 1; next <= SCHEMA_VERSION; next++) this.db.exec(MIGRATIONS[next]);
      this.db.pragma(`user_version = ${SCHEMA_VERSION}`);
    })();
  }

  prepare() {
    const columns = RECORD_COLUMNS.map(([, column]) => column);
    const params = RECORD_COLUMNS.map(([member]) => `@${member}`);
    this.insert = this.db.prepare(`INSERT INTO players (player_id, owner_hash, ${columns.join(', ')}, updated_at)
      VALUES (@playerId, @owner, ${params.join(', ')}, @updatedAt)`);
    // A record without an owner is from before owners existed: the first token to save it
    // becomes its owner.
    this.updateOwned = this.db.prepare(`UPDATE players SET ${RECORD_COLUMNS.map(([m, c]) => `${c} = @${m}`).join(', ')},
        owner_hash = COALESCE(owner_hash, @owner), updated_at = @updatedAt
      WHERE player_id = @playerId AND (owner_hash IS NULL OR owner_hash = @owner)`);
    this.exists = this.db.prepare('SELECT 1 FROM players WHERE player_id = ?');
    this.byId = this.db.prepare(`SELECT player_id AS playerId, owner_hash AS ownerHash,
        ${RECORD_COLUMNS.map(([m, c]) => `${c} AS ${m}`).join(', ')} FROM players WHERE player_id = ?`);
    this.page = this.db.prepare(`SELECT ${BOARD_SELECT} FROM players ORDER BY ${BOARD_ORDER} LIMIT ? OFFSET ?`);
    this.one = this.db.prepare(`SELECT ${BOARD_SELECT} FROM players WHERE player_id = ?`);
    // The board walks and counts of the rank ladder; each reads one stretch of the index.
    this.above = this.db.prepare(`SELECT (SELECT COUNT(*) FROM players WHERE total_score > @score)
        + (SELECT COUNT(*) FROM players WHERE total_score = @score AND player_id < @playerId) AS n`);
    this.sampleFirst = this.db.prepare(`SELECT total_score AS score, player_id AS playerId FROM players
      ORDER BY ${BOARD_ORDER} LIMIT 1 OFFSET ?`);
    this.sampleAfter = this.db.prepare(`SELECT score, playerId FROM (
        SELECT * FROM (SELECT total_score AS score, player_id AS playerId FROM players
          WHERE total_score = @score AND player_id > @playerId ORDER BY player_id LIMIT @skip + 1)
        UNION ALL
        SELECT * FROM (SELECT total_score AS score, player_id AS playerId FROM players
          WHERE total_score < @score ORDER BY ${BOARD_ORDER} LIMIT @skip + 1))
      ORDER BY score DESC, playerId LIMIT 1 OFFSET @skip`);
    this.betweenTies = this.db.prepare(`SELECT COUNT(*) AS n FROM players
      WHERE total_score = @score AND player_id > @from AND player_id < @to`);
    this.betweenScores = this.db.prepare(`SELECT
        (SELECT COUNT(*) FROM players WHERE total_score = @fromScore AND player_id > @from)
      + (SELECT COUNT(*) FROM players WHERE total_score < @fromScore AND total_score > @toScore)
      + (SELECT COUNT(*) FROM players WHERE total_score = @toScore AND player_id < @to) AS n`);
    this.addToken = this.db.prepare('INSERT INTO tokens (token_hash, created_at) VALUES (?, ?)');
    this.findToken = this.db.prepare('SELECT 1 FROM tokens WHERE token_hash = ?');
    this.countPlayers = this.db.prepare('SELECT COUNT(*) AS n FROM players');
  }

  async ping() {
    this.db.prepare('SELECT 1').get();
  }

  async addTokenHash(hash) {
    this.addToken.run(hash, Date.now());
  }

  async hasTokenHash(hash) {
    return Boolean(this.findToken.get(hash));
  }

  // Stores the record over the one of its id, for its owner: "updated", "notOwner" when the id
  // belongs to another token, or "missing" when this server never gave the id out.
  async update(record, owner) {
    if (this.updateOwned.run({ ...record, owner, updatedAt: Date.now() }).changes === 1) return 'updated';
    return this.exists.get(record.playerId) ? 'notOwner' : 'missing';
  }

  // Stores the record as a new player of its owner; returns the new id.
  async create(record, owner) {
    const playerId = newPlayerId();
    this.insert.run({ ...record, playerId, owner, updatedAt: Date.now() });
    return playerId;
  }

  // Many records at once, for the benchmarks: [{ playerId, owner, ...record }].
  async seed(records) {
    const updatedAt = Date.now();
    this.db.transaction(() => {
      for (const r of records) this.insert.run({ ...r, updatedAt });
    })();
  }

  async get(playerId) {
    return this.byId.get(playerId) ?? null;
  }

  async count() {
    return this.countPlayers.get().n;
  }

  // One page of the board, best first; page 0 is the first.
  async leaderBoard(page, pageSize) {
    const offset = page * pageSize;
    return this.page.all(pageSize, offset).map((row, i) => boardEntry(row, offset + i + 1));
  }

  // A player's own entry with its place on the board, or null.
  async entry(playerId) {
    if (!playerId) return null;
    const row = this.one.get(playerId);
    if (!row) return null;
    return boardEntry(row, await this.ladder.rank({ score: row.totalScore, playerId }));
  }

  async close() {
    this.ladder.stop();
    this.db.close();
  }
}

module.exports = { SqliteStore };
