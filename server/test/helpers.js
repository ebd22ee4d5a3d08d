'use strict';
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { io } = require('socket.io-client');

// The suite runs on SQLite, and once more on PostgreSQL when BRICKLANDS_TEST_POSTGRES holds
// the address of a server it may create databases on (scripts/test.d sets one up).
const POSTGRES_ADMIN_URL = process.env.BRICKLANDS_TEST_POSTGRES || null;
const DATABASE_KIND = POSTGRES_ADMIN_URL ? 'PostgreSQL' : 'SQLite';

function tempDir() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'bricklands-server-'));
}

// A fresh, empty database of the kind under test: { args } for the command line and
// { dbPath } or { databaseUrl } for GameServer.open.
async function freshDatabase() {
  if (!POSTGRES_ADMIN_URL) {
    const dbPath = path.join(tempDir(), 'players.db');
    return { dbPath, args: ['--db', dbPath] };
  }
  const { Client } = require('pg');
  const name = `bricklands_test_${process.pid}_${Math.random().toString(36).slice(2, 10)}`;
  const admin = new Client({ connectionString: POSTGRES_ADMIN_URL });
  await admin.connect();
  await admin.query(`CREATE DATABASE ${name}`);
  await admin.end();
  const url = new URL(POSTGRES_ADMIN_URL);
  url.pathname = `/${name}`;
  return { databaseUrl: url.toString(), args: ['--database-url', url.toString()] };
}

// Servers still running when the test process ends, whatever way it ends.
const running = new Set();
process.on('exit', () => {
  for (const child of running) child.kill('SIGKILL');
});

// Starts index.js as its own process and resolves with its port once it listens.
function startServer(args, env = {}) {
  const child = spawn(process.execPath, [path.join(__dirname, '..', 'index.js'), ...args], {
    stdio: ['pipe', 'pipe', 'pipe'],
    env: { ...process.env, ...env },
  });
  running.add(child);
  child.on('exit', () => running.delete(child));
  let stderr = '';
  child.stderr.on('data', (chunk) => (stderr += chunk));
  return new Promise((resolve, reject) => {
    let stdout = '';
    const timer = setTimeout(() => reject(new Error(`server did not start: ${stderr}`)), 10000);
    child.stdout.on('data', (chunk) => {
      stdout += chunk;
      const match = /^listening (\d+)\n/.exec(stdout);
      if (match) {
        clearTimeout(timer);
        resolve({ child, port: Number(match[1]), stderr: () => stderr });
      }
    });
    child.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`server exited with ${code}: ${stderr}`));
    });
  });
}

function stopServer(child) {
  return new Promise((resolve) => {
    if (child.exitCode !== null || child.signalCode !== null) return resolve();
    child.once('exit', () => resolve());
    child.kill('SIGKILL');
  });
}

function connect(port, options = {}) {
  const socket = io(`http://127.0.0.1:${port}`, { transports: ['websocket'], reconnection: false, ...options });
  // Every answer that hands out a token is kept, as the game keeps it.
  socket.tokens = [];
  socket.on('msg', (text) => {
    const token = typeof text === 'string' ? JSON.parse(text).body?.accessToken : null;
    if (token) socket.tokens.push(token);
  });
  return new Promise((resolve, reject) => {
    socket.once('connect', () => resolve(socket));
    socket.once('connect_error', reject);
  });
}

// Sends one envelope text and resolves with the parsed answer envelope.
function exchange(socket, envelopeText) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error('no answer')), 5000);
    socket.once('msg', (text) => {
      clearTimeout(timer);
      assertString(text);
      resolve(JSON.parse(text));
    });
    socket.emit('msg', envelopeText);
  });
}

function assertString(value) {
  if (typeof value !== 'string') throw new Error(`the answer is not a JSON text but ${typeof value}`);
}

function envelope(name, body) {
  return JSON.stringify({ name, body });
}

// A full save body as the game sends it, with some members changed.
function saveBody(fields = {}) {
  return {
    playerId: null, name: null, appVersion: 7, platform: 1, collectedCoin: 240, destroyedBlock: 31,
    killedEnemy: 15, buyPower: 1, buyBullet: 0, buyShowHiddenBlock: 2, coin: 120, totalScore: 15400,
    lastLevelUnlock: 6, ...fields,
  };
}

module.exports = {
  DATABASE_KIND, tempDir, freshDatabase, startServer, stopServer, connect, exchange, envelope, saveBody,
};
