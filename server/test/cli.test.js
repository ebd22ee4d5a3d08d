'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const http = require('node:http');
const path = require('node:path');
const { readConfig } = require('../src/Config');
const { DATABASE_KIND, tempDir, freshDatabase, startServer, stopServer, connect, exchange, envelope } = require('./helpers');

const TEST_ENV = { BRICKLANDS_SERVER_TEST: '1' };

function get(port, urlPath) {
  return new Promise((resolve, reject) => {
    http.get({ host: '127.0.0.1', port, path: urlPath }, (res) => {
      let body = '';
      res.on('data', (c) => (body += c));
      res.on('end', () => resolve({ status: res.statusCode, body }));
    }).on('error', reject);
  });
}

function exited(child) {
  return new Promise((resolve) => child.once('exit', (code) => resolve(code)));
}

test(`the command line server (${DATABASE_KIND})`, async (t) => {
  const dir = tempDir();
  const database = await freshDatabase();
  const record = path.join(dir, 'received.jsonl');
  const config = path.join(dir, 'config.json');
  fs.writeFileSync(config, JSON.stringify({ newAdsVersion32: 1, newAdsVersion64: 2, ratioShowAds: 100, extData: null }));
  const args = ['--port', '0', ...database.args, '--config', config, '--record', record, '--ping-interval', '200', '--ping-timeout', '200'];

  await t.test('records what it receives and keeps saves across a restart', async () => {
    let { child, port } = await startServer(args);
    let socket = await connect(port);
    const session = await exchange(socket, '{"name":"CS_INIT_SESSION","body":{}}');
    assert.deepEqual(session.body.appConfig, { newAdsVersion32: 1, newAdsVersion64: 2, ratioShowAds: 100, extData: null });
    const saved = await exchange(socket, envelope('CS_SAVE_PLAYER_INFO', { playerId: null, totalScore: 42 }));
    socket.close();
    await stopServer(child);

    const lines = fs.readFileSync(record, 'utf8').trim().split('\n').map((l) => JSON.parse(l));
    const events = lines.filter((l) => l.kind === 'event');
    assert.deepEqual(events[0].args, ['{"name":"CS_INIT_SESSION","body":{}}']);
    assert.equal(events.length, 2);
    assert.equal(lines[0].kind, 'connect');

    ({ child, port } = await startServer(['--port', String(port), ...args.slice(2)]));
    t.after(() => stopServer(child));
    socket = await connect(port, { auth: { token: session.body.accessToken } });
    const board = await exchange(socket, envelope('CS_GET_LEADER_BOARD', { type: 0, page: 0, pageSize: 10, countryCode: null }));
    assert.deepEqual(board.body.list.map((e) => e.playerId), [saved.body.playerId]);
    // The token survived the restart with the record it owns.
    const again = await exchange(socket, envelope('CS_SAVE_PLAYER_INFO', { playerId: saved.body.playerId, totalScore: 43 }));
    assert.equal(again.body.status, 0);
    socket.close();
  });

  await t.test('the silence hook exists only for the tests, and a silent server is noticed', async () => {
    await assert.rejects(startServer([...args, '--test-control']), /for the tests only/);
    const { child, port } = await startServer([...args, '--test-control'], TEST_ENV);
    t.after(() => stopServer(child));
    const socket = await connect(port);
    const started = Date.now();
    const reason = new Promise((resolve) => socket.once('disconnect', resolve));
    child.kill('SIGUSR1');
    assert.equal(await reason, 'ping timeout');
    assert.ok(Date.now() - started < 2000);
    // A new connection is heard again.
    const again = await connect(port);
    assert.equal((await exchange(again, envelope('CS_INIT_SESSION', {}))).body.status, 0);
    again.close();
  });

  await t.test('without the test flag SIGUSR1 changes nothing', async () => {
    const { child, port } = await startServer(args);
    t.after(() => stopServer(child));
    const socket = await connect(port);
    child.kill('SIGUSR1');
    await new Promise((resolve) => setTimeout(resolve, 700));
    assert.ok(socket.connected);
    assert.equal((await exchange(socket, envelope('CS_INIT_SESSION', {}))).body.status, 0);
    socket.close();
  });

  await t.test('/healthz checks the database; SIGTERM answers what is in flight, logs and stops', async () => {
    const { child, port, stderr } = await startServer(args);
    const health = await get(port, '/healthz');
    assert.equal(health.status, 200);
    assert.match(health.body, /^ok/);
    assert.equal((await get(port, '/elsewhere')).status, 404);

    const socket = await connect(port);
    const answers = [];
    socket.on('msg', (text) => answers.push(JSON.parse(text).name));
    socket.emit('msg', envelope('CS_INIT_SESSION', {}));
    await new Promise((resolve) => socket.once('msg', resolve));
    const gone = exited(child);
    // Sent together with the signal: the save already received is still answered.
    socket.emit('msg', envelope('CS_SAVE_PLAYER_INFO', { playerId: null }));
    await new Promise((resolve) => setTimeout(resolve, 50));
    const stopAt = Date.now();
    child.kill('SIGTERM');
    assert.equal(await gone, 0);
    assert.ok(Date.now() - stopAt < 5000);
    assert.ok(answers.includes('SC_SAVE_PLAYER_INFO'), answers.join());
    const log = stderr();
    for (const event of ['started on http://127.0.0.1:', 'connect ', 'stopping (SIGTERM)', 'stopped']) {
      assert.match(log, new RegExp(`^\\d{4}-\\d\\d-\\d\\dT[\\d:.]+Z .*${event.replace(/[()]/g, '\\$&')}`, 'm'), event);
    }
    socket.close();
  });

  await t.test('refuses a bad configuration, port or database with a clear message', async () => {
    const badConfig = path.join(dir, 'bad.json');
    fs.writeFileSync(badConfig, '{"ratioShowAds":"all"}');
    await assert.rejects(startServer(['--port', '0', ...database.args, '--config', badConfig]), /ratioShowAds must be a number/);
    await assert.rejects(startServer(['--port', '70000', ...database.args]), /--port must be between/);
    const damaged = path.join(dir, 'damaged.db');
    fs.writeFileSync(damaged, 'this is not a database, it only has the name of one'.repeat(100));
    await assert.rejects(startServer(['--port', '0', '--db', damaged]), /the database .*damaged\.db cannot be used \(damaged, or not an SQLite file\)/);
    await assert.rejects(startServer(['--port', '0', '--database-url', 'mysql://x']), /postgres:\/\//);
  });
});

test('settings come from the environment, flags win, and the data stays out of the code folder', () => {
  const env = { PORT: '9000', HOST: '0.0.0.0', DATABASE_URL: 'postgres://db/x', XDG_STATE_HOME: '/var/state', TLS_CERT: 'c', TLS_KEY: 'k' };
  const fromEnv = readConfig([], env);
  assert.equal(fromEnv.port, 9000);
  assert.equal(fromEnv.host, '0.0.0.0');
  assert.equal(fromEnv.databaseUrl, 'postgres://db/x');
  assert.equal(fromEnv.dbPath, '/var/state/bricklands-server/players.db');
  assert.deepEqual(fromEnv.tls, { certFile: 'c', keyFile: 'k' });
  assert.equal(fromEnv.boardCacheMs, 1000);
  assert.equal(readConfig(['--board-cache-ms', '0'], { BOARD_CACHE_MS: '500' }).boardCacheMs, 0);
  assert.throws(() => readConfig([], { BOARD_CACHE_MS: '-1' }), /board-cache-ms/);
  const flags = readConfig(['--port', '0', '--host', '::1', '--db', '/tmp/p.db'], { ...env, DATABASE_URL: undefined });
  assert.deepEqual([flags.port, flags.host, flags.dbPath, flags.databaseUrl], [0, '::1', '/tmp/p.db', null]);
  assert.equal(readConfig([], { BRICKLANDS_SERVER_DATA: '/srv/b', HOME: '/root' }).dbPath, '/srv/b/players.db');
  assert.equal(readConfig([], { HOME: '/home/ann' }).dbPath, '/home/ann/.local/state/bricklands-server/players.db');
  assert.throws(() => readConfig([], { TLS_CERT: 'c' }), /both a certificate/);
  assert.throws(() => readConfig([], { RATE_LIMITS: '{"savePerConnection":{"burst":-1}}' }), /burst must be a positive/);
  assert.throws(() => readConfig([], { RATE_LIMITS: '{"everything":{}}' }), /unknown rate limit/);
});
