'use strict';
// The players' saved records, in one SQLite file. Every statement is prepared with
// parameters; nothing a client sends becomes part of the SQL text.
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const Database = require('better-sqlite3');

class PlayerStore {
  constructor(file) {
    if (file !== ':memory:') fs.mkdirSync(path.dirname(file), { recursive: true });
    this.db = new Database(file);
    this.db.pragma('journal_mode = WAL');
    this.db.pragma('synchronous = NORMAL');
    this.db.exec(`CREATE TABLE IF NOT EXISTS players (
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
    )`);
    this.db.exec('CREATE INDEX IF NOT EXISTS players_by_score ON players (total_score DESC, player_id)');
    this.upsert = this.db.prepare(`INSERT INTO players (player_id, name, app_version, platform, collected_coin,
        destroyed_block, killed_enemy, buy_power, buy_bullet, buy_show_hidden_block, coin, total_score,
        last_level_unlock, updated_at)
      VALUES (@playerId, @name, @appVersion, @platform, @collectedCoin, @destroyedBlock, @killedEnemy, @buyPower,
        @buyBullet, @buyShowHiddenBlock, @coin, @totalScore, @lastLevelUnlock, @updatedAt)
      ON CONFLICT (player_id) DO UPDATE SET name = excluded.name, app_version = excluded.app_version,
        platform = excluded.platform, collected_coin = excluded.collected_coin,
        destroyed_block = excluded.destroyed_block, killed_enemy = excluded.killed_enemy,
        buy_power = excluded.buy_power, buy_bullet = excluded.buy_bullet,
        buy_show_hidden_block = excluded.buy_show_hidden_block, coin = excluded.coin,
        total_score = excluded.total_score, last_level_unlock = excluded.last_level_unlock,
        updated_at = excluded.updated_at`);
    const ranked = `SELECT ROW_NUMBER() OVER (ORDER BY total_score DESC, player_id) AS rank, player_id AS playerId,
        coin, destroyed_block AS destroyedBlock, killed_enemy AS killedEnemy, total_score AS totalScore
      FROM players`;
    this.page = this.db.prepare(`${ranked} ORDER BY rank LIMIT @limit OFFSET @offset`);
    this.one = this.db.prepare(`SELECT * FROM (${ranked}) WHERE playerId = @playerId`);
    this.byId = this.db.prepare('SELECT * FROM players WHERE player_id = ?');
  }

  // Stores the record under its id, or under a new random id when it has none; returns the id.
  save(record) {
    const playerId = record.playerId || crypto.randomUUID().replaceAll('-', '');
    this.upsert.run({ ...record, playerId, updatedAt: Date.now() });
    return playerId;
  }

  get(playerId) {
    return this.byId.get(playerId);
  }

  // Players ranked by total score, best first; page 0 is the first page.
  leaderBoard(page, pageSize) {
    return this.page.all({ limit: pageSize, offset: page * pageSize });
  }

  entry(playerId) {
    return playerId ? this.one.get({ playerId }) ?? null : null;
  }

  close() {
    this.db.close();
  }
}

module.exports = { PlayerStore };
