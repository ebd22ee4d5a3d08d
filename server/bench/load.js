#!/usr/bin/env node
'use strict';
// Load test, loopback only and bounded in time: C concurrent WebSocket clients (standard
// socket.io client), each opening its session and then, until the time is up, saving its
// record and reading page 0 of the board, one request after the other. The clients run in a
// few worker processes of this script and spread over the server processes' ports.
//
// The clients all connect first; the time runs from when they are in.
//
//   node bench/load.js [--clients 2000] [--seconds 60] [--processes 1] [--postgres URL]
//
// Without --postgres the one server process uses an SQLite file in a temporary folder. The
// servers run with the rate limits opened up: every client here comes from 127.0.0.1.
const { fork } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { parseArgs } = require('node:util');
const { io } = require('socket.io-client');
const { benchDatabase, seed, startServer, stopServer, summary, ms } = require('./common');

const ANSWER_TIMEOUT_MS = 10000;
const WORKERS = 4;

// ready(connected) resolves when every worker's clients are in.
async function worker({ ports, clients, seconds, first }, ready) {
  const saves = [];
  const boards = [];
  const errors = {};
  const fault = (why) => (errors[why] = (errors[why] ?? 0) + 1);
  let deadline = 0;
  const ask = (socket, name, body) => new Promise((resolve) => {
    const start = process.hrtime.bigint();
    const timer = setTimeout(() => resolve(null), ANSWER_TIMEOUT_MS);
    socket.once('msg', (text) => {
      clearTimeout(timer);
      resolve({ ms: Number(process.hrtime.bigint() - start) / 1e6, body: JSON.parse(text).body });
    });
    socket.emit('msg', JSON.stringify({ name, body }));
  });
  // Every client of every worker connects and opens its session first; the clock starts when
  // all are in, so that no client is still knocking while the others keep the server busy.
  const connectOne = async (index) => {
    const port = ports[(first + index) % ports.length];
    const socket = io(`http://127.0.0.1:${port}`, { transports: ['websocket'], reconnection: false, timeout: 20000 });
    const up = await new Promise((resolve) => {
      socket.once('connect', () => resolve(true));
      socket.once('connect_error', (err) => {
        fault(`connect: ${err.message}`);
        resolve(false);
      });
    });
    if (!up) return null;
    await ask(socket, 'CS_INIT_SESSION', {});
    return socket;
  };
  const run = async (socket) => {
    const record = { playerId: null, name: null, appVersion: 7, platform: 1, collectedCoin: 0, destroyedBlock: 0,
      killedEnemy: 0, buyPower: 0, buyBullet: 0, buyShowHiddenBlock: 0, coin: 0, totalScore: 0, lastLevelUnlock: 1 };
    while (Date.now() < deadline) {
      record.coin += 1;
      record.totalScore = Math.min(record.totalScore + 137, 80000000);
      record.lastLevelUnlock = 80;
      const saved = await ask(socket, 'CS_SAVE_PLAYER_INFO', record);
      if (!saved || saved.body.status !== 0) fault(saved ? `save: ${saved.body.msg}` : 'save: no answer in 10 s');
      else {
        record.playerId = saved.body.playerId;
        saves.push(saved.ms);
      }
      if (Date.now() >= deadline) break;
      const board = await ask(socket, 'CS_GET_LEADER_BOARD', { type: 0, page: 0, pageSize: 100, countryCode: null });
      if (!board || board.body.status !== 0) fault(board ? `board: ${board.body.msg}` : 'board: no answer in 10 s');
      else boards.push(board.ms);
    }
    socket.close();
  };
  const sockets = (await Promise.all(Array.from({ length: clients }, (_, i) => connectOne(i)))).filter(Boolean);
  await ready(sockets.length);
  const start = Date.now();
  deadline = start + seconds * 1000;
  await Promise.all(sockets.map(run));
  const runSeconds = (Date.now() - start) / 1000;
  return { saves, boards, errors, runSeconds };
}

if (process.argv[2] === '--worker') {
  process.once('message', async (job) => {
    const ready = (connected) => new Promise((resolve) => {
      process.once('message', resolve);
      process.send({ connected });
    });
    // Exits once the results have gone through the channel, which a large message takes a while.
    process.send(await worker(job, ready), () => process.exit(0));
  });
} else {
  const { values } = parseArgs({
    options: {
      clients: { type: 'string', default: '2000' },
      seconds: { type: 'string', default: '60' },
      processes: { type: 'string', default: '1' },
      players: { type: 'string', default: '20000' },
      postgres: { type: 'string' },
    },
  });
  const clients = Number(values.clients);
  const seconds = Number(values.seconds);
  const processes = Number(values.processes);
  const log = (line) => process.stderr.write(`${line}\n`);
  (async () => {
    let target;
    let args;
    if (values.postgres) {
      const url = await benchDatabase(values.postgres, 'bricklands_load', { fresh: true });
      target = { databaseUrl: url };
      args = ['--database-url', url];
    } else {
      if (processes !== 1) throw new Error('several processes need --postgres');
      const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'bricklands-load-'));
      target = { sqliteFile: path.join(dir, 'players.db') };
      args = ['--db', target.sqliteFile];
    }
    await seed(target, Number(values.players), log);
    const servers = [];
    for (let i = 0; i < processes; i++) servers.push(await startServer(args));
    const ports = servers.map((s) => s.port);
    log(`${processes} server process(es) on ${ports.join(', ')}; ${clients} clients for ${seconds} s`);
    const share = Math.ceil(clients / WORKERS);
    const children = [];
    let waiting = WORKERS;
    const results = await Promise.all(Array.from({ length: WORKERS }, (_, w) => new Promise((resolve, reject) => {
      const child = fork(__filename, ['--worker']);
      children.push(child);
      child.on('message', (message) => {
        if (message.connected === undefined) return resolve(message);
        if (--waiting > 0) return;
        log('all clients are in; go');
        for (const c of children) c.send('go');
      });
      child.once('error', reject);
      child.once('exit', (code) => reject(new Error(`a load worker ended (${code}) without its results`)));
      child.send({ ports, clients: Math.min(share, clients - w * share), seconds, first: w * share });
    })));
    const elapsed = Math.max(...results.map((r) => r.runSeconds));
    for (const s of servers) await stopServer(s.child);
    const saves = summary(results.flatMap((r) => r.saves));
    const boards = summary(results.flatMap((r) => r.boards));
    const reasons = {};
    for (const r of results) for (const [why, n] of Object.entries(r.errors)) reasons[why] = (reasons[why] ?? 0) + n;
    const errors = Object.values(reasons).reduce((a, b) => a + b, 0);
    if (errors) log(`errors: ${JSON.stringify(reasons)}`);
    const kind = values.postgres ? 'PostgreSQL' : 'SQLite';
    console.log('| Database | Processes | Clients | Saves/s | Save p50 / p99 (ms) | Boards/s | Board p50 / p99 (ms) | Errors |');
    console.log('| --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: |');
    console.log(`| ${kind} | ${processes} | ${clients} | ${(saves.count / elapsed).toFixed(0)} | ${ms(saves.p50)} / ${ms(saves.p99)} | ` +
      `${(boards.count / elapsed).toFixed(0)} | ${ms(boards.p50)} / ${ms(boards.p99)} | ${errors} |`);
  })().catch((err) => {
    console.error(err);
    process.exit(1);
  });
}
