'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { GameServer } = require('../src/GameServer');
const { readLimits } = require('../src/RateLimiter');
const { DATABASE_KIND, freshDatabase, connect, exchange, envelope, saveBody: save } = require('./helpers');

const APP_CONFIG = { newAdsVersion32: 3, newAdsVersion64: 4, ratioShowAds: 99.5, extData: 'app#inter#video' };

// Room for every message of these tests; the limits have tests of their own.
const ROOMY = readLimits(Object.fromEntries(Object.keys(readLimits()).map((k) => [k, { burst: 1000 }])));

// A server on a fresh database and one game connected to it, both closed when the test ends.
async function openServer(t, boardCacheMs = 0) {
  const server = await GameServer.open({ ...(await freshDatabase()), appConfig: APP_CONFIG, limits: ROOMY, boardCacheMs });
  const socket = await connect(await server.listen(0));
  t.after(async () => {
    socket.close();
    await server.close();
  });
  return { server, socket };
}

test(`game messages (${DATABASE_KIND})`, async (t) => {
  const { server, socket } = await openServer(t);

  await t.test('the session answer carries the configuration', async () => {
    const answer = await exchange(socket, '{"name":"CS_INIT_SESSION","body":{}}');
    assert.match(answer.body.accessToken, /^[A-Za-z0-9_-]{43}$/);
    assert.deepEqual(answer, {
      name: 'SC_INIT_SESSION',
      body: { status: 0, msg: null, accessToken: answer.body.accessToken, appConfig: APP_CONFIG },
    });
    // The connection has its token now; later answers do not repeat it.
    assert.equal((await exchange(socket, '{"name":"CS_INIT_SESSION","body":{}}')).body.accessToken, null);
  });

  await t.test('a save without an id gets a new one, a save with it updates the same player', async () => {
    const first = await exchange(socket, envelope('CS_SAVE_PLAYER_INFO', save({})));
    assert.equal(first.name, 'SC_SAVE_PLAYER_INFO');
    assert.equal(first.body.status, 0);
    assert.match(first.body.playerId, /^[0-9a-f]{32}$/);
    const second = await exchange(socket, envelope('CS_SAVE_PLAYER_INFO', save({ playerId: first.body.playerId, coin: 500 })));
    assert.equal(second.body.playerId, first.body.playerId);
    assert.equal((await server.store.get(first.body.playerId)).coin, 500);
    const other = await exchange(socket, envelope('CS_SAVE_PLAYER_INFO', save({})));
    assert.notEqual(other.body.playerId, first.body.playerId);
  });

  await t.test('the body may also come as a JSON text or the envelope as an object', async () => {
    const answer = await exchange(socket, JSON.stringify({ name: 'CS_INIT_SESSION', body: '{}' }));
    assert.equal(answer.body.status, 0);
    const fromObject = await new Promise((resolve) => {
      socket.once('msg', (text) => resolve(JSON.parse(text)));
      socket.emit('msg', { name: 'CS_INIT_SESSION', body: {} });
    });
    assert.equal(fromObject.name, 'SC_INIT_SESSION');
  });

  await t.test('the leaderboard ranks by total score, pages and names the asker', async () => {
    const scores = [100, 900, 500, 700];
    const ids = [];
    for (const totalScore of scores) {
      ids.push((await exchange(socket, envelope('CS_SAVE_PLAYER_INFO', save({ totalScore })))).body.playerId);
    }
    // The asker's own entry is the last player this connection saved (score 700).
    const page0 = await exchange(socket, envelope('CS_GET_LEADER_BOARD', { type: 2, page: 0, pageSize: 3, countryCode: 'US' }));
    assert.equal(page0.name, 'SC_GET_LEADER_BOARD');
    assert.equal(page0.body.status, 0);
    assert.equal(page0.body.type, 2);
    const everyone = await server.store.leaderBoard(0, 100);
    assert.deepEqual(everyone.map((e) => e.rank), everyone.map((_, i) => i + 1));
    const sorted = everyone.map((e) => e.totalScore);
    assert.deepEqual(sorted, [...sorted].sort((a, b) => b - a));
    assert.deepEqual(page0.body.list, everyone.slice(0, 3));
    assert.deepEqual(Object.keys(page0.body.list[0]), ['rank', 'playerId', 'coin', 'destroyedBlock', 'killedEnemy', 'totalScore']);
    assert.equal(page0.body.myItem.playerId, ids[3]);
    assert.equal(page0.body.myItem.totalScore, 700);
    assert.equal(page0.body.myItem.rank, everyone.findIndex((e) => e.playerId === ids[3]) + 1);
    const page1 = await exchange(socket, envelope('CS_GET_LEADER_BOARD', { type: 2, page: 1, pageSize: 3, countryCode: null }));
    assert.deepEqual(page1.body.list, everyone.slice(3, 6));
  });

  await t.test('bad messages get a non-zero status and a reason, and change nothing', async () => {
    const before = await server.store.leaderBoard(0, 100);
    // Record of the cases: label, what is sent (a text, or an object), answer name, reason.
    const cases = [
      ['not JSON', '{"name":', 'SC_ERROR', /not JSON/],
      ['no name', '{"body":{}}', 'SC_ERROR', /no name/],
      ['name not a string', '{"name":5,"body":{}}', 'SC_ERROR', /no name/],
      ['unknown name', envelope('CS_FLY', {}), 'SC_ERROR', /unknown message CS_FLY/],
      ['no body', '{"name":"CS_INIT_SESSION"}', 'SC_INIT_SESSION', /body/],
      ['body not an object', envelope('CS_SAVE_PLAYER_INFO', [1, 2]), 'SC_SAVE_PLAYER_INFO', /body/],
      ['coin not a number', envelope('CS_SAVE_PLAYER_INFO', save({ coin: '12' })), 'SC_SAVE_PLAYER_INFO', /coin/],
      ['fractional score', envelope('CS_SAVE_PLAYER_INFO', save({ totalScore: 1.5 })), 'SC_SAVE_PLAYER_INFO', /totalScore/],
      ['score beyond 32 bits', envelope('CS_SAVE_PLAYER_INFO', save({ totalScore: 2 ** 31 })), 'SC_SAVE_PLAYER_INFO', /totalScore/],
      ['coins beyond exact numbers', envelope('CS_SAVE_PLAYER_INFO', save({ coin: -(2 ** 53) })), 'SC_SAVE_PLAYER_INFO', /coin/],
      ['level 0', envelope('CS_SAVE_PLAYER_INFO', save({ lastLevelUnlock: 0 })), 'SC_SAVE_PLAYER_INFO', /lastLevelUnlock/],
      ['level 81', envelope('CS_SAVE_PLAYER_INFO', save({ lastLevelUnlock: 81 })), 'SC_SAVE_PLAYER_INFO', /lastLevelUnlock/],
      ['more points than the levels give', envelope('CS_SAVE_PLAYER_INFO', save({ lastLevelUnlock: 2, totalScore: 2000001 })), 'SC_SAVE_PLAYER_INFO', /totalScore/],
      ['negative count', envelope('CS_SAVE_PLAYER_INFO', save({ killedEnemy: -1 })), 'SC_SAVE_PLAYER_INFO', /killedEnemy/],
      ['boosters beyond a lifetime', envelope('CS_SAVE_PLAYER_INFO', save({ buyPower: 100001 })), 'SC_SAVE_PLAYER_INFO', /buyPower/],
      ['a page beyond the board', envelope('CS_GET_LEADER_BOARD', { type: 0, page: 101, pageSize: 100, countryCode: null }), 'SC_GET_LEADER_BOARD', /first 10000/],
      ['id with SQL in it', envelope('CS_SAVE_PLAYER_INFO', save({ playerId: "x'; DROP TABLE players; --" })), 'SC_SAVE_PLAYER_INFO', /playerId/],
      ['name too long', envelope('CS_SAVE_PLAYER_INFO', save({ name: 'n'.repeat(65) })), 'SC_SAVE_PLAYER_INFO', /name/],
      ['page size zero', envelope('CS_GET_LEADER_BOARD', { type: 0, page: 0, pageSize: 0, countryCode: null }), 'SC_GET_LEADER_BOARD', /pageSize/],
      ['page size huge', envelope('CS_GET_LEADER_BOARD', { type: 0, page: 0, pageSize: 100000, countryCode: null }), 'SC_GET_LEADER_BOARD', /pageSize/],
      ['oversized envelope', envelope('CS_SAVE_PLAYER_INFO', save({ name: 'n'.repeat(20000) })), 'SC_ERROR', /too large/],
      ['oversized envelope as an object', { name: 'CS_SAVE_PLAYER_INFO', body: save({ name: 'n'.repeat(20000) }) }, 'SC_ERROR', /too large/],
      ...['toString', '__proto__', 'constructor', 'hasOwnProperty', 'valueOf'].map((name) =>
        [`inherited name ${name}`, envelope(name, {}), 'SC_ERROR', new RegExp(`unknown message ${name}`)]),
    ];
    for (const [label, text, name, reason] of cases) {
      const answer = await exchange(socket, text);
      assert.equal(answer.name, name, label);
      assert.notEqual(answer.body.status, 0, label);
      assert.match(answer.body.msg, reason, label);
    }
    assert.deepEqual(await server.store.leaderBoard(0, 100), before);
    // The connection is still good for real work.
    assert.equal((await exchange(socket, envelope('CS_INIT_SESSION', {}))).body.status, 0);
  });
});

test(`what the game can reach is stored, cleaned (${DATABASE_KIND})`, async (t) => {
  const { server, socket } = await openServer(t);
  const cases = [
    ['a negative balance', { coin: -250 }, { coin: -250 }],
    ['the last level, all its points', { lastLevelUnlock: 80, totalScore: 80000000 }, { lastLevelUnlock: 80, totalScore: 80000000 }],
    ['a name with controls and bidi overrides', { name: ' Ann\u202e\u0007  \tLee\u200b ' }, { name: 'Ann Lee' }],
    ['a name of spaces only', { name: '   ' }, { name: null }],
    ['no level given', { lastLevelUnlock: undefined, totalScore: 900 }, { lastLevelUnlock: 1 }],
  ];
  for (const [label, fields, stored] of cases) {
    const answer = await exchange(socket, envelope('CS_SAVE_PLAYER_INFO', save(fields)));
    assert.equal(answer.body.status, 0, `${label}: ${answer.body.msg}`);
    const record = await server.store.get(answer.body.playerId);
    for (const [key, value] of Object.entries(stored)) assert.equal(record[key], value, label);
  }
});

test(`a page of the board is read once a second at most and shared (${DATABASE_KIND})`, async (t) => {
  const { server, socket } = await openServer(t, 300);
  let reads = 0;
  const read = server.store.leaderBoard.bind(server.store);
  server.store.leaderBoard = (...args) => {
    reads++;
    return read(...args);
  };
  const board = envelope('CS_GET_LEADER_BOARD', { type: 0, page: 0, pageSize: 10, countryCode: null });
  const saved = await exchange(socket, envelope('CS_SAVE_PLAYER_INFO', save({})));
  assert.equal((await exchange(socket, board)).body.list.length, 1);
  await exchange(socket, envelope('CS_SAVE_PLAYER_INFO', save({})));
  const soon = await exchange(socket, board);
  assert.equal(soon.body.list.length, 1, 'the page as read a moment ago');
  assert.equal(soon.body.myItem.playerId, (await server.store.get(soon.body.myItem.playerId)).playerId, 'the own entry is current');
  assert.notEqual(soon.body.myItem.playerId, saved.body.playerId);
  assert.equal(reads, 1);
  await new Promise((resolve) => setTimeout(resolve, 350));
  assert.equal((await exchange(socket, board)).body.list.length, 2);
  assert.equal(reads, 2);
});
