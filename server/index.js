#!/usr/bin/env node
'use strict';
// Starts the game server. See README.md for the settings.
const fs = require('node:fs');
const readline = require('node:readline');
const { GameServer } = require('./src/GameServer');
const { readAppConfig } = require('./src/Validation');
const { readConfig, ConfigError, USAGE } = require('./src/Config');
const { makeLog } = require('./src/Log');

// Stopping answers what is in flight, then gives up after this long whatever is left.
const STOP_DEADLINE_MS = 5000;

const log = makeLog();

function fail(message, code = 2) {
  process.stderr.write(`server: ${message}\n${code === 2 ? USAGE + '\n' : ''}`);
  process.exit(code);
}

async function main() {
  let config;
  try {
    config = readConfig(process.argv.slice(2), process.env);
  } catch (err) {
    if (err instanceof ConfigError) fail(err.message);
    throw err;
  }
  if (config.help) {
    process.stdout.write(USAGE + '\n');
    return;
  }

  let appConfig;
  try {
    appConfig = readAppConfig(JSON.parse(fs.readFileSync(config.configFile, 'utf8')));
  } catch (err) {
    fail(`cannot read the configuration ${config.configFile}: ${err.message}`);
  }
  let tls = null;
  if (config.tls) {
    try {
      tls = { cert: fs.readFileSync(config.tls.certFile), key: fs.readFileSync(config.tls.keyFile) };
    } catch (err) {
      fail(`cannot read the TLS certificate or key: ${err.message}`, 1);
    }
  }

  let server;
  try {
    server = await GameServer.open({
      dbPath: config.dbPath,
      databaseUrl: config.databaseUrl,
      appConfig,
      pingInterval: config.pingInterval,
      pingTimeout: config.pingTimeout,
      recordPath: config.recordPath,
      limits: config.limits,
      tls,
      trustProxy: config.trustProxy,
      testControl: config.testControl,
      boardCacheMs: config.boardCacheMs,
      log,
    });
  } catch (err) {
    fail(err.message, 1);
  }
  const where = config.databaseUrl ? 'PostgreSQL' : `SQLite ${config.dbPath}`;
  if (server.store.migratedFrom < 2) log(`database schema moved from version ${server.store.migratedFrom} to 2`);

  let port;
  try {
    port = await server.listen(config.port, config.host);
  } catch (err) {
    log(`cannot listen on ${config.host}:${config.port}: ${err.message}`);
    process.exit(1);
  }
  log(`started on ${tls ? 'https' : 'http'}://${config.host}:${port} with ${where} (pid ${process.pid})`);
  process.stdout.write(`listening ${port}\n`);

  let stopping = false;
  const shutdown = (why) => {
    if (stopping) return;
    stopping = true;
    log(`stopping (${why})`);
    setTimeout(() => {
      log('stopped: gave up waiting for the last answers');
      process.exit(1);
    }, STOP_DEADLINE_MS).unref();
    server.close().then(
      () => {
        log('stopped');
        process.exit(0);
      },
      (err) => {
        log(`stopped with an error: ${err.message}`);
        process.exit(1);
      },
    );
  };
  process.on('SIGTERM', () => shutdown('SIGTERM'));
  process.on('SIGINT', () => shutdown('SIGINT'));

  if (config.testControl) {
    process.on('SIGUSR1', () => server.silence());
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
    lines.on('close', () => shutdown('the test closed standard input'));
  }
}

main().catch((err) => fail(err.stack || String(err), 1));
