'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { openStore } = require('../src/store/openStore');
const { newPlayerId } = require('../src/Tokens');
const { DATABASE_KIND, freshDatabase } = require('./helpers');

function player(totalScore) {
  return {
    playerId: newPlayerId(), owner: null, name: null, appVersion: 1, platform: 1, collectedCoin: 0, destroyedBlock: 0,
    killedEnemy: 0, buyPower: 0, buyBullet: 0, buyShowHiddenBlock: 0, coin: 0, totalScore, lastLevelUnlock: 1,
  };
}

test(`a player's place comes from the rank ladder and matches the board (${DATABASE_KIND})`, async (t) => {
  const database = await freshDatabase();
  const target = { sqliteFile: database.dbPath, databaseUrl: database.databaseUrl };
  // Long runs of equal scores (as the many players at 0 points) and single ones, so that rungs
  // fall inside runs of ties and between scores.
  const scores = [...Array(120).fill(0), ...Array.from({ length: 60 }, (_, i) => i * 37), ...Array(40).fill(500)];
  {
    const seeding = await openStore(target);
    await seeding.seed(scores.map(player));
    await seeding.close();
  }
  const store = await openStore({ ...target, ladderOptions: { step: 7, refreshMs: 3600000 } });
  t.after(() => store.close());
  assert.equal(store.ladder.rungs.length, Math.floor(scores.length / 7));

  const board = [];
  for (let page = 0; page * 100 < scores.length; page++) board.push(...(await store.leaderBoard(page, 100)));
  assert.deepEqual(board.map((e) => e.rank), board.map((_, i) => i + 1));
  for (const entry of board) {
    const own = await store.entry(entry.playerId);
    assert.equal(own.rank, entry.rank, `place of ${entry.playerId} with ${entry.totalScore} points`);
  }
  assert.equal(await store.entry('nobody'), null);

  // A player who has climbed since the last walk is placed by the live count near it.
  const climber = board[board.length - 1];
  const record = await store.get(climber.playerId);
  assert.equal(await store.update({ ...record, totalScore: 100000 }, null), 'updated');
  assert.equal((await store.entry(climber.playerId)).rank, 1);
});

test(`a database of the first servers is moved to the current schema, records kept (${DATABASE_KIND})`, async (t) => {
  const database = await freshDatabase();
  const legacy = `CREATE TABLE players (player_id TEXT PRIMARY KEY, name TEXT, app_version INTEGER NOT NULL,
      platform INTEGER NOT NULL, collected_coin BIGINT NOT NULL, destroyed_block INTEGER NOT NULL,
      killed_enemy INTEGER NOT NULL, buy_power INTEGER NOT NULL, buy_bullet INTEGER NOT NULL,
      buy_show_hidden_block INTEGER NOT NULL, coin BIGINT NOT NULL, total_score INTEGER NOT NULL,
      last_level_unlock INTEGER NOT NULL, updated_at BIGINT NOT NULL);
    CREATE INDEX players_by_score ON players (total_score DESC, player_id);
    INSERT INTO players VALUES ('old-player-1', 'Ann', 7, 1, 240, 31, 15, 1, 0, 2, 120, 15400, 6, 0)`;
  if (database.dbPath) {
    const Database = require('better-sqlite3');
    const db = new Database(database.dbPath);
    db.exec(legacy);
    db.close();
  } else {
    const { Client } = require('pg');
    const client = new Client({ connectionString: database.databaseUrl });
    await client.connect();
    await client.query(legacy);
    await client.end();
  }
  const store = await openStore({ sqliteFile: database.dbPath, databaseUrl: database.databaseUrl });
  t.after(() => store.close());
  assert.equal(store.migratedFrom, 1);
  const kept = await store.get('old-player-1');
  assert.equal(kept.name, 'Ann');
  assert.equal(kept.coin, 120);
  assert.equal(kept.ownerHash, null);
  assert.equal((await store.entry('old-player-1')).rank, 1);
  // A record from before owners goes to the first token that saves it, and is that token's alone.
  assert.equal(await store.update({ ...kept, coin: 130 }, 'a'.repeat(64)), 'updated');
  assert.equal(await store.update({ ...kept, coin: 1 }, 'b'.repeat(64)), 'notOwner');
  assert.equal((await store.get('old-player-1')).coin, 130);
  // Opening it again finds nothing more to do.
  const again = await openStore({ sqliteFile: database.dbPath, databaseUrl: database.databaseUrl });
  assert.equal(again.migratedFrom, 2);
  await again.close();

  // One written by a newer server is left alone.
  if (database.dbPath) {
    const Database = require('better-sqlite3');
    const db = new Database(database.dbPath);
    db.pragma('user_version = 9');
    db.close();
  } else {
    const { Client } = require('pg');
    const client = new Client({ connectionString: database.databaseUrl });
    await client.connect();
    await client.query('UPDATE schema_version SET version = 9');
    await client.end();
  }
  await assert.rejects(openStore({ sqliteFile: database.dbPath, databaseUrl: database.databaseUrl }), /schema version 9 is newer/);
});
