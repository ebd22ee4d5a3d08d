'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const { GameServer, STATUS_TOO_MANY_REQUESTS } = require('../src/GameServer');
const { readLimits } = require('../src/RateLimiter');
const { DATABASE_KIND, freshDatabase, connect, exchange, envelope, saveBody } = require('./helpers');

const APP_CONFIG = { newAdsVersion32: 0, newAdsVersion64: 0, ratioShowAds: 100, extData: null };
const SESSION = envelope('CS_INIT_SESSION', {});
const BOARD = envelope('CS_GET_LEADER_BOARD', { type: 0, page: 0, pageSize: 100, countryCode: null });

async function openServer(t, limits = {}) {
  const lines = [];
  const server = await GameServer.open({
    ...(await freshDatabase()), appConfig: APP_CONFIG, limits: readLimits(limits), log: (l) => lines.push(l), boardCacheMs: 0,
  });
  const port = await server.listen(0);
  const sockets = [];
  const client = async (options) => {
    const socket = await connect(port, options);
    sockets.push(socket);
    return socket;
  };
  t.after(async () => {
    for (const s of sockets) s.close();
    await server.close();
  });
  return { server, port, client, lines };
}

test(`records belong to the token that created them (${DATABASE_KIND})`, async (t) => {
  const { server, client, lines } = await openServer(t);
  const alice = await client();
  const aliceToken = (await exchange(alice, SESSION)).body.accessToken;
  const aliceId = (await exchange(alice, envelope('CS_SAVE_PLAYER_INFO', saveBody({ coin: 120, name: 'alice' })))).body.playerId;
  const mallory = await client();
  await exchange(mallory, SESSION);

  await t.test('another token cannot overwrite it, whatever it sends', async () => {
    // The id is public: the board shows it.
    const board = await exchange(mallory, BOARD);
    assert.deepEqual(board.body.list.map((e) => e.playerId), [aliceId]);
    const attempts = [
      saveBody({ playerId: aliceId, coin: 999999, name: 'mallory', lastLevelUnlock: 80 }),
      saveBody({ playerId: aliceId.toUpperCase(), coin: 999999 }),
    ];
    for (const body of attempts) {
      const answer = await exchange(mallory, envelope('CS_SAVE_PLAYER_INFO', body));
      if (body.playerId === aliceId) {
        assert.equal(answer.body.status, 1);
        assert.equal(answer.body.msg, 'not your record');
        assert.equal(answer.body.playerId, undefined);
      } else {
        // An id nobody was given is no way in either: it becomes a new player of the caller.
        assert.equal(answer.body.status, 0);
        assert.notEqual(answer.body.playerId, body.playerId);
      }
    }
    const stored = await server.store.get(aliceId);
    assert.equal(stored.coin, 120);
    assert.equal(stored.name, 'alice');
    assert.equal(stored.lastLevelUnlock, 6);
  });

  await t.test('the owner presenting its token on a new connection still can', async () => {
    alice.close();
    const again = await client({ auth: { token: aliceToken } });
    const session = await exchange(again, SESSION);
    assert.equal(session.body.accessToken, null, 'a known session gets no new token');
    const saved = await exchange(again, envelope('CS_SAVE_PLAYER_INFO', saveBody({ playerId: aliceId, coin: 130 })));
    assert.equal(saved.body.status, 0);
    assert.equal((await server.store.get(aliceId)).coin, 130);
    // So does the owner's own entry on the board.
    assert.equal((await exchange(again, BOARD)).body.myItem.playerId, aliceId);
  });

  await t.test('a token the server never issued is a new session, not a way in', async () => {
    const forger = await client({ auth: { token: 'A'.repeat(43) } });
    const session = await exchange(forger, SESSION);
    assert.match(session.body.accessToken, /^[A-Za-z0-9_-]{43}$/);
    assert.notEqual(session.body.accessToken, 'A'.repeat(43));
    const answer = await exchange(forger, envelope('CS_SAVE_PLAYER_INFO', saveBody({ playerId: aliceId, coin: 1 })));
    assert.equal(answer.body.msg, 'not your record');
  });

  await t.test('a save before the session opens gets its token with the answer', async () => {
    const early = await client();
    const answer = await exchange(early, envelope('CS_SAVE_PLAYER_INFO', saveBody({})));
    assert.equal(answer.body.status, 0);
    assert.match(answer.body.accessToken, /^[A-Za-z0-9_-]{43}$/);
    assert.equal((await server.store.get(answer.body.playerId)).ownerHash.length, 64);
  });

  await t.test('a token issued for a refused save still reaches the client', async () => {
    const stranger = await client();
    const refused = await exchange(stranger, envelope('CS_SAVE_PLAYER_INFO', saveBody({ playerId: aliceId })));
    assert.equal(refused.body.msg, 'not your record');
    assert.match(refused.body.accessToken, /^[A-Za-z0-9_-]{43}$/);
    assert.equal((await exchange(stranger, SESSION)).body.accessToken, null, 'handed out once');
  });

  await t.test('tokens are stored hashed and never logged; refusals are', async () => {
    const tokens = [aliceToken, ...mallory.tokens];
    for (const token of tokens) {
      assert.ok(!lines.some((l) => l.includes(token)), 'a token reached the log');
      assert.equal(await server.store.hasTokenHash(token), false);
    }
    assert.ok(lines.some((l) => /refused CS_SAVE_PLAYER_INFO from \S+ \(\S+\): status 1, not your record/.test(l)));
    assert.ok(lines.some((l) => /^connect \S+ from /.test(l)));
    assert.ok(!lines.some((l) => l.includes('999999')), 'a body reached the log');
  });
});

test(`rate limits answer at once, per connection and per address (${DATABASE_KIND})`, async (t) => {
  const { server, client } = await openServer(t, {
    savePerConnection: { burst: 3, perSecond: 0.001 },
    boardPerAddress: { burst: 4, perSecond: 0.001 },
    newPlayerPerAddress: { burst: 5, perSecond: 0.001 },
  });
  const first = await client();
  const answers = [];
  for (let i = 0; i < 5; i++) answers.push((await exchange(first, envelope('CS_SAVE_PLAYER_INFO', saveBody({})))).body);
  assert.deepEqual(answers.map((a) => a.status), [0, 0, 0, STATUS_TOO_MANY_REQUESTS, STATUS_TOO_MANY_REQUESTS]);
  assert.match(answers[3].msg, /too many requests, try again in \d+ s/);

  // A second connection from the same address has its own save bucket but shares the
  // address's: two more players, then no more new ones.
  const second = await client();
  const more = [];
  for (let i = 0; i < 3; i++) more.push((await exchange(second, envelope('CS_SAVE_PLAYER_INFO', saveBody({})))).body);
  assert.deepEqual(more.map((a) => a.status), [0, 0, STATUS_TOO_MANY_REQUESTS]);
  assert.match(more[2].msg, /too many new players/);
  assert.equal(await server.store.count(), 5);

  const boards = [];
  for (const socket of [first, second, first, second, first]) boards.push((await exchange(socket, BOARD)).body.status);
  assert.deepEqual(boards, [0, 0, 0, 0, STATUS_TOO_MANY_REQUESTS]);
  // The session opening is not limited.
  assert.equal((await exchange(first, SESSION)).body.status, 0);
});

test(`stopping answers the requests in flight before it closes (${DATABASE_KIND})`, async (t) => {
  const { server, port, client } = await openServer(t);
  const socket = await client();
  await exchange(socket, SESSION);
  // A slow database: the save is still being stored when the server is told to stop.
  const create = server.store.create.bind(server.store);
  let stored;
  const storing = new Promise((resolve) => (stored = resolve));
  server.store.create = async (...args) => {
    stored();
    await new Promise((resolve) => setTimeout(resolve, 300));
    return create(...args);
  };
  const answer = exchange(socket, envelope('CS_SAVE_PLAYER_INFO', saveBody({})));
  await storing;
  const closed = server.close();
  // New connections are no longer taken meanwhile.
  await assert.rejects(connect(port));
  assert.equal((await answer).body.status, 0);
  await closed;
});

test(`a connection that floods past its refusals is dropped, and others are not held up (${DATABASE_KIND})`, async (t) => {
  const { client, lines } = await openServer(t, { boardPerConnection: { burst: 2, perSecond: 0.001 } });
  const flooder = await client();
  const bystander = await client();
  const dropped = new Promise((resolve) => flooder.once('disconnect', resolve));
  // Events the game never sends, then more than the board limit allows: together past the
  // burst of refusals.
  for (let i = 0; i < 30; i++) flooder.emit('other', i);
  for (let i = 0; i < 30; i++) flooder.emit('msg', BOARD);
  for (let i = 0; i < 100; i++) flooder.emit('msg', '{"name":');
  assert.equal(await dropped, 'io server disconnect');
  assert.equal((await exchange(bystander, envelope('CS_SAVE_PLAYER_INFO', saveBody({})))).body.status, 0);
  assert.ok(lines.some((l) => /dropped \S+ from \S+: it kept sending after its requests were refused/.test(l)));
  // Not a line per refusal: they are counted into the next one.
  assert.ok(lines.filter((l) => l.startsWith('refused ')).length < 5);
});
