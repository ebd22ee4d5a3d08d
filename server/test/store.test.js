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
