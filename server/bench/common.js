'use strict';
// Shared by the server's benchmarks: seeding a database, starting server processes, timing.
const { spawn } = require('node:child_process');
const path = require('node:path');
const { openStore } = require('../src/store/openStore');
const { newPlayerId } = require('../src/Tokens');

// Limits high enough that one machine's clients, all from 127.0.0.1, measure the server
// rather than its rate limits.
const OPEN_LIMITS = JSON.stringify(Object.fromEntries(
  ['savePerConnection', 'boardPerConnection', 'savePerAddress', 'boardPerAddress', 'newPlayerPerAddress', 'newTokenPerAddress']
    .map((k) => [k, { burst: 1e9, perSecond: 1e9 }]),
));

// Players with scores spread as a real board's: many low, few high.
async function seed(target, count, log) {
  const store = await openStore(target);
  const have = await store.count();
  const batch = 10000;
  for (let done = have; done < count; done += batch) {
    const records = [];
    for (let i = 0; i < Math.min(batch, count - done); i++) {
      const level = 1 + Math.floor(Math.random() * 80);
      records.push({
        playerId: newPlayerId(), owner: null, name: null, appVersion: 7, platform: 1, collectedCoin: level * 40,
        destroyedBlock: level * 9, killedEnemy: level * 6, buyPower: 0, buyBullet: 0, buyShowHiddenBlock: 0,
        coin: level * 30, totalScore: Math.floor(level * 4000 * Math.random() ** 2), lastLevelUnlock: level,
      });
    }
    await store.seed(records);
    if ((done / batch) % 20 === 0) log(`seeded ${done + records.length} players`);
  }
  // A database that has run a while has been vacuumed and analysed by PostgreSQL's autovacuum:
  // its index-only scans need not visit the table. A freshly seeded one has not.
  if (store.kind === 'PostgreSQL') await store.pool.query('VACUUM ANALYZE players');
  await store.close();
}

// Starts index.js on a free port; resolves with { child, port }.
// A database of the benchmarks' own beside the one `adminUrl` names, made when missing, or made
// anew when `fresh`; the address of it.
async function benchDatabase(adminUrl, name, { fresh = false } = {}) {
  const { Client } = require('pg');
  const admin = new Client({ connectionString: adminUrl });
  await admin.connect();
  try {
    if (fresh) await admin.query(`DROP DATABASE IF EXISTS ${name}`);
    const exists = await admin.query('SELECT 1 FROM pg_database WHERE datname = $1', [name]);
    if (!exists.rowCount) await admin.query(`CREATE DATABASE ${name}`);
  } finally {
    await admin.end();
  }
  const url = new URL(adminUrl);
  url.pathname = `/${name}`;
  return url.toString();
}

function startServer(args, env = {}) {
  const child = spawn(process.execPath, [path.join(__dirname, '..', 'index.js'), '--port', '0', ...args], {
    stdio: ['ignore', 'pipe', 'pipe'],
    env: { ...process.env, RATE_LIMITS: OPEN_LIMITS, ...env },
  });
  let stderr = '';
  child.stderr.on('data', (c) => {
    stderr += c;
    if (stderr.length > 100000) stderr = stderr.slice(-50000);
  });
  return new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (c) => {
      out += c;
      const m = /^listening (\d+)\n/.exec(out);
      if (m) resolve({ child, port: Number(m[1]) });
    });
    child.on('exit', (code) => reject(new Error(`server exited with ${code}: ${stderr.slice(-2000)}`)));
  });
}

function stopServer(child) {
  return new Promise((resolve) => {
    if (child.exitCode !== null) return resolve();
    child.once('exit', resolve);
    child.kill('SIGTERM');
  });
}

function percentile(sorted, p) {
  if (!sorted.length) return NaN;
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return { count: sorted.length, p50: percentile(sorted, 50), p99: percentile(sorted, 99), max: sorted[sorted.length - 1] };
}

const ms = (v) => (Number.isFinite(v) ? v.toFixed(2) : '-');

module.exports = { OPEN_LIMITS, benchDatabase, seed, startServer, stopServer, summary, ms };
