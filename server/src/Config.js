'use strict';
// The server's settings: environment variables first, command-line flags over them.
const os = require('node:os');
const path = require('node:path');
const { parseArgs } = require('node:util');
const { readLimits } = require('./RateLimiter');

const USAGE = `usage: node index.js [options]
  --port N            port to listen on (PORT; default 8558; 0 picks a free one)
  --host ADDRESS      address to listen on (HOST; default 127.0.0.1)
  --database-url URL  PostgreSQL database (DATABASE_URL; default: the SQLite file)
  --db FILE           SQLite file of the players (default $BRICKLANDS_SERVER_DATA/players.db)
  --config FILE       session configuration sent to every client (default config.json)
  --tls-cert FILE     certificate chain to serve TLS with (TLS_CERT; needs --tls-key)
  --tls-key FILE      its private key (TLS_KEY)
  --rate-limits JSON  overrides of the rate limits (RATE_LIMITS), see README.md
  --trust-proxy       take client addresses from X-Forwarded-For (TRUST_PROXY=1)
  --board-cache-ms MS how long a page of the board is shared (BOARD_CACHE_MS; default 1000;
                      0 reads every request from the database)
  --ping-interval MS  heartbeat interval (default 25000)
  --ping-timeout MS   heartbeat answer time (default 20000)
  --record FILE       append every received event to FILE as JSON lines
  --test-control      for the tests: read test commands from standard input and go quiet on
                      SIGUSR1; refused unless BRICKLANDS_SERVER_TEST=1
  --help              this text`;

class ConfigError extends Error {}

// Where the SQLite file lives unless told: the user's state folder, never the code folder.
function defaultDataDir(env) {
  if (env.BRICKLANDS_SERVER_DATA) return env.BRICKLANDS_SERVER_DATA;
  const state = env.XDG_STATE_HOME || path.join(env.HOME || os.homedir(), '.local', 'state');
  return path.join(state, 'bricklands-server');
}

function readMs(text, name) {
  const value = Number(text);
  if (!Number.isInteger(value) || value < 1 || value > 86400000) throw new ConfigError(`${name} must be a whole number of milliseconds`);
  return value;
}

function readConfig(argv, env) {
  let values;
  try {
    ({ values } = parseArgs({
      args: argv,
      options: {
        port: { type: 'string' },
        host: { type: 'string' },
        'database-url': { type: 'string' },
        db: { type: 'string' },
        config: { type: 'string', default: path.join(__dirname, '..', 'config.json') },
        'tls-cert': { type: 'string' },
        'tls-key': { type: 'string' },
        'rate-limits': { type: 'string' },
        'trust-proxy': { type: 'boolean' },
        'board-cache-ms': { type: 'string' },
        'ping-interval': { type: 'string', default: '25000' },
        'ping-timeout': { type: 'string', default: '20000' },
        record: { type: 'string' },
        'test-control': { type: 'boolean', default: false },
        help: { type: 'boolean', default: false },
      },
    }));
  } catch (err) {
    throw new ConfigError(err.message);
  }
  if (values.help) return { help: true };

  const portText = values.port ?? env.PORT ?? '8558';
  const port = Number(portText);
  if (!/^\d+$/.test(portText) || port > 65535) throw new ConfigError('--port must be between 0 and 65535');

  const tlsCert = values['tls-cert'] ?? env.TLS_CERT;
  const tlsKey = values['tls-key'] ?? env.TLS_KEY;
  if (Boolean(tlsCert) !== Boolean(tlsKey)) throw new ConfigError('TLS needs both a certificate (TLS_CERT) and its key (TLS_KEY)');

  let limits;
  try {
    const text = values['rate-limits'] ?? env.RATE_LIMITS;
    limits = readLimits(text ? JSON.parse(text) : {});
  } catch (err) {
    throw new ConfigError(`bad rate limits: ${err.message}`);
  }

  if (values['test-control'] && env.BRICKLANDS_SERVER_TEST !== '1') {
    throw new ConfigError('--test-control is for the tests only (they set BRICKLANDS_SERVER_TEST=1)');
  }

  const cacheText = values['board-cache-ms'] ?? env.BOARD_CACHE_MS ?? '1000';
  const boardCacheMs = Number(cacheText);
  if (!/^\d+$/.test(cacheText) || boardCacheMs > 60000) throw new ConfigError('--board-cache-ms must be 0 to 60000');

  return {
    help: false,
    boardCacheMs,
    port,
    host: values.host ?? env.HOST ?? '127.0.0.1',
    databaseUrl: values['database-url'] ?? env.DATABASE_URL ?? null,
    dbPath: values.db ?? path.join(defaultDataDir(env), 'players.db'),
    configFile: values.config,
    tls: tlsCert ? { certFile: tlsCert, keyFile: tlsKey } : null,
    limits,
    trustProxy: values['trust-proxy'] ?? env.TRUST_PROXY === '1',
    pingInterval: readMs(values['ping-interval'], '--ping-interval'),
    pingTimeout: readMs(values['ping-timeout'], '--ping-timeout'),
    recordPath: values.record ?? null,
    testControl: values['test-control'],
  };
}

module.exports = { readConfig, ConfigError, USAGE };
