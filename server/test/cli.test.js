'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');
const { tempDir, startServer, stopServer, connect, exchange, envelope } = require('./helpers');

test('the command line server', async (t) => {
  const dir = tempDir();
  const db = path.join(dir, 'players.db');
  const record = path.join(dir, 'received.jsonl');
  const config = path.join(dir, 'config.json');
  fs.writeFileSync(config, JSON.stringify({ newAdsVersion32: 1, newAdsVersion64: 2, ratioShowAds: 100, extData: null }));
  const args = ['--port', '0', '--db', db, '--config', config, '--record', record, '--ping-interval', '200', '--ping-timeout', '200'];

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
    socket = await connect(port);
    const board = await exchange(socket, envelope('CS_GET_LEADER_BOARD', { type: 0, page: 0, pageSize: 10, countryCode: null }));
    assert.deepEqual(board.body.list.map((e) => e.playerId), [saved.body.playerId]);
    socket.close();
  });

  await t.test('SIGUSR1 silences the open connections, and a silent server is noticed by its clients', async () => {
    const { child, port } = await startServer(args);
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

  await t.test('refuses a bad configuration or port with a clear message', async () => {
    const badConfig = path.join(dir, 'bad.json');
    fs.writeFileSync(badConfig, '{"ratioShowAds":"all"}');
    await assert.rejects(startServer(['--port', '0', '--db', db, '--config', badConfig]), /ratioShowAds must be a number/);
    await assert.rejects(startServer(['--port', '70000', '--db', db]), /--port must be between/);
  });
});
