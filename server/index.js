#!/usr/bin/env node
'use strict';
// Starts the game server. See README.md for the options.
const fs = require('node:fs');
const path = require('node:path');
const readline = require('node:readline');
const { parseArgs } = require('node:util');
const { GameServer } = require('./src/GameServer');
const { readAppConfig } = require('./src/Validation');

const USAGE = `usage: node index.js [options]
  --port N            port to listen on (default 8558; 0 picks a free one)
  --host ADDRESS      address to listen on (default 127.0.0.1)
  --db FILE           SQLite file of the players (default data/players.db)
  --config FILE       session configuration sent to every client (default config.json)
  --ping-interval MS  heartbeat interval (default 25000)
  --ping-timeout MS   heartbeat answer time (default 20000)
  --record FILE       append every received event to FILE as JSON lines
  --test-control      read test commands from standard input (JSON lines)
  --help              this text`;

function fail(message) {
  process.stderr.write(`server: ${message}\n${USAGE}\n`);
  process.exit(2);
}

function readMs(text, name) {
  const value = Number(text);
  if (!Number.isInteger(value) || value < 1 || value > 86400000) fail(`${name} must be a whole number of milliseconds`);
  return value;
}

let values;
try {
  ({ values } = parseArgs({
    options: {
      port: { type: 'string', default: '8558' },
      host: { type: 'string', default: '127.0.0.1' },
      db: { type: 'string', default: path.join(__dirname, 'data', 'players.db') },
      config: { type: 'string', default: path.join(__dirname, 'config.json') },
      'ping-interval': { type: 'string', default: '25000' },
      'ping-timeout': { type: 'string', default: '20000' },
      record: { type: 'string' },
      'test-control': { type: 'boolean', default: false },
      help: { type: 'boolean', default: false },
    },
  }));
} catch (err) {
  fail(err.message);
}
if (values.help) {
  process.stdout.write(USAGE + '\n');
  process.exit(0);
}

const port = Number(values.port);
if (!Number.isInteger(port) || port < 0 || port > 65535) fail('--port must be between 0 and 65535');

let appConfig;
try {
  appConfig = readAppConfig(JSON.parse(fs.readFileSync(values.config, 'utf8')));
} catch (err) {
  fail(`cannot read the configuration ${values.config}: ${err.message}`);
}

const log = (line) => process.stderr.write(`server: ${line}\n`);
const server = new GameServer({
  dbPath: values.db,
  appConfig,
  pingInterval: readMs(values['ping-interval'], '--ping-interval'),
  pingTimeout: readMs(values['ping-timeout'], '--ping-timeout'),
  recordPath: values.record ?? null,
  log,
});

server.listen(port, values.host).then(
  (actualPort) => {
    process.stdout.write(`listening ${actualPort}\n`);
  },
  (err) => {
    log(`cannot listen on ${values.host}:${port}: ${err.message}`);
    process.exit(1);
  },
);

process.on('SIGUSR1', () => server.silence());

if (values['test-control']) {
  const lines = readline.createInterface({ input: process.stdin });
  lines.on('line', (line) => {
    if (!line.trim()) return;
    try {
      server.control(JSON.parse(line));
    } catch (err) {
      log(`bad test command: ${err.message}`);
    }
  });
  // The test that started us has gone: so do we.
  lines.on('close', () => shutdown());
}

let closing = false;
function shutdown() {
  if (closing) return;
  closing = true;
  server.close().then(() => process.exit(0), () => process.exit(0));
  setTimeout(() => process.exit(0), 2000).unref();
}
process.on('SIGTERM', shutdown);
process.on('SIGINT', shutdown);
