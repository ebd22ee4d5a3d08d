#!/usr/bin/env node
'use strict';
// The leaderboard's speed as a client sees it: a server process on a database of N players,
// asked for page 0 (100 entries, with the asker's own place) by the standard socket.io client
// over loopback, one request at a time. Then the same while another connection floods the
// board, to show that one client cannot slow another's save.
//
//   node bench/board.js [--players 20000,1000000] [--requests 300] [--postgres URL] [--data DIR]
//
// Without --postgres the database is an SQLite file in a temporary folder, or in DIR, where a
// later run finds it seeded already. The server reads every page from the database
// (BOARD_CACHE_MS=0): the figures are the index's, not the shared page's.
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { parseArgs } = require('node:util');
const { io } = require('socket.io-client');
const { benchDatabase, seed, startServer, stopServer, summary, ms } = require('./common');

const { values } = parseArgs({
  options: {
    players: { type: 'string', default: '20000,1000000' },
    requests: { type: 'string', default: '300' },
    postgres: { type: 'string' },
    data: { type: 'string' },
  },
});
const log = (line) => process.stderr.write(`${line}\n`);

function connect(port) {
  const socket = io(`http://127.0.0.1:${port}`, { transports: ['websocket'], reconnection: false });
  return new Promise((resolve, reject) => {
    socket.once('connect', () => resolve(socket));
    socket.once('connect_error', reject);
  });
}

function ask(socket, name, body) {
  return new Promise((resolve) => {
    const start = process.hrtime.bigint();
    socket.once('msg', (text) => resolve({ ms: Number(process.hrtime.bigint() - start) / 1e6, answer: JSON.parse(text) }));
    socket.emit('msg', JSON.stringify({ name, body }));
  });
}

const BOARD = { type: 0, page: 0, pageSize: 100, countryCode: null };
const SAVE = { playerId: null, name: null, appVersion: 7, platform: 1, collectedCoin: 10, destroyedBlock: 1, killedEnemy: 1,
  buyPower: 0, buyBullet: 0, buyShowHiddenBlock: 0, coin: 10, totalScore: 3000, lastLevelUnlock: 3 };

async function measure(players) {
  let target;
  let args;
  if (values.postgres) {
    const url = await benchDatabase(values.postgres, `bricklands_bench_${players}`);
    target = { databaseUrl: url };
    args = ['--database-url', url];
  } else {
    const dir = values.data ?? fs.mkdtempSync(path.join(os.tmpdir(), 'bricklands-bench-'));
    target = { sqliteFile: path.join(dir, `players-${players}.db`) };
    args = ['--db', target.sqliteFile];
  }
  const seeding = Date.now();
  await seed(target, players, log);
  log(`${players} players seeded in ${((Date.now() - seeding) / 1000).toFixed(1)} s`);
  let { child, port } = await startServer(args, { BOARD_CACHE_MS: '0' });
  try {
    const reader = await connect(port);
    await ask(reader, 'CS_INIT_SESSION', {});
    // The asker has a place in the middle of the board, so its own rank is counted too.
    await ask(reader, 'CS_SAVE_PLAYER_INFO', SAVE);
    const requests = Number(values.requests);
    for (let i = 0; i < 20; i++) await ask(reader, 'CS_GET_LEADER_BOARD', BOARD);  // warm-up
    const times = [];
    for (let i = 0; i < requests; i++) {
      const { ms: t, answer } = await ask(reader, 'CS_GET_LEADER_BOARD', BOARD);
      if (answer.body.status !== 0 || answer.body.list.length !== 100 || !answer.body.myItem) throw new Error('bad board answer');
      times.push(t);
    }
    const board = summary(times);
    const deep = summary(await Promise.all([0].map(async () => {
      const t = [];
      for (let i = 0; i < 50; i++) t.push((await ask(reader, 'CS_GET_LEADER_BOARD', { ...BOARD, page: 99 })).ms);
      return t;
    })).then((x) => x[0]));

    for (const s of [reader]) s.close();
    await stopServer(child);
    // Another connection floods the board without waiting; a third saves meanwhile. This runs
    // with the rate limits the server has by default, which is what keeps the saver's answers
    // quick.
    ({ child, port } = await startServer(args, { RATE_LIMITS: '', BOARD_CACHE_MS: '0' }));
    const flooder = await connect(port);
    const saver = await connect(port);
    await ask(saver, 'CS_INIT_SESSION', {});
    const first = await ask(saver, 'CS_SAVE_PLAYER_INFO', SAVE);
    const mine = { ...SAVE, playerId: first.answer.body.playerId };
    const saves = [];
    let flooding = true;
    const flood = (async () => {
      while (flooding) {
        await Promise.all(Array.from({ length: 300 }, () => new Promise((resolve) => {
          flooder.emit('msg', JSON.stringify({ name: 'CS_GET_LEADER_BOARD', body: BOARD }), resolve);
          setImmediate(resolve);
        })));
        await new Promise((resolve) => setTimeout(resolve, 5));
      }
    })();
    // The saver's own limit (a burst of 10, then one each 2 s) paces it.
    for (let i = 0; i < 9; i++) {
      const { ms: t, answer } = await ask(saver, 'CS_SAVE_PLAYER_INFO', mine);
      if (answer.body.status !== 0) throw new Error(`save refused: ${answer.body.msg}`);
      saves.push(t);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    flooding = false;
    await flood;
    for (const s of [flooder, saver]) s.close();
    return { players, board, deep, saveUnderFlood: summary(saves) };
  } finally {
    await stopServer(child);
  }
}

(async () => {
  const kind = values.postgres ? 'PostgreSQL' : 'SQLite';
  const rows = [];
  for (const players of values.players.split(',').map(Number)) rows.push(await measure(players));
  console.log(`| Database | Players | Page 0 p50 (ms) | Page 0 p99 (ms) | Page 99 p50 (ms) | Save while another client floods the board, p50 / p99 (ms) |`);
  console.log('| --- | ---: | ---: | ---: | ---: | ---: |');
  for (const r of rows) {
    console.log(`| ${kind} | ${r.players.toLocaleString('en')} | ${ms(r.board.p50)} | ${ms(r.board.p99)} | ${ms(r.deep.p50)} | ${ms(r.saveUnderFlood.p50)} / ${ms(r.saveUnderFlood.p99)} |`);
  }
})().catch((err) => {
  console.error(err);
  process.exit(1);
});
