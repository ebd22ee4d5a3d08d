'use strict';
const { spawn } = require('node:child_process');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { io } = require('socket.io-client');

function tempDir() {
  return fs.mkdtempSync(path.join(os.tmpdir(), 'bricklands-server-'));
}

// Servers still running when the test process ends, whatever way it ends.
const running = new Set();
process.on('exit', () => {
  for (const child of running) child.kill('SIGKILL');
});

// Starts index.js as its own process and resolves with its port once it listens.
function startServer(args) {
  const child = spawn(process.execPath, [path.join(__dirname, '..', 'index.js'), ...args], {
    stdio: ['pipe', 'pipe', 'pipe'],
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

module.exports = { tempDir, startServer, stopServer, connect, exchange, envelope };
