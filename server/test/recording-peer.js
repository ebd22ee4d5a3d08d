#!/usr/bin/env node
'use strict';
// A Socket.IO peer for the game client's tests that takes every event and answers none: unlike
// the game server it never refuses or drops a connection, however much junk arrives, so a test
// can send the client's whole buffer through it. It records what it receives as the game server's
// --record does (JSON lines of kind "connect", "event" and "disconnect").
// Arguments: --port N (0: a free one), --record FILE, --ping-interval MS, --ping-timeout MS.
// The first line on standard output is "listening PORT"; it ends when standard input closes.
const fs = require('node:fs');
const http = require('node:http');
const { parseArgs } = require('node:util');
const { Server } = require('socket.io');

const { values } = parseArgs({
  options: {
    port: { type: 'string', default: '0' },
    record: { type: 'string' },
    'ping-interval': { type: 'string', default: '25000' },
    'ping-timeout': { type: 'string', default: '20000' },
  },
});
const record = (entry) => {
  if (values.record) fs.appendFileSync(values.record, JSON.stringify({ time: Date.now(), ...entry }) + '\n');
};

const httpServer = http.createServer();
const io = new Server(httpServer, {
  serveClient: false,
  pingInterval: Number(values['ping-interval']),
  pingTimeout: Number(values['ping-timeout']),
});
io.on('connection', (socket) => {
  record({ kind: 'connect', id: socket.id });
  socket.onAny((event, ...args) => record({ kind: 'event', id: socket.id, event, args }));
  socket.on('disconnect', (reason) => record({ kind: 'disconnect', id: socket.id, reason }));
});
httpServer.listen(Number(values.port), '127.0.0.1', () => process.stdout.write(`listening ${httpServer.address().port}\n`));
process.stdin.resume();
process.stdin.on('end', () => process.exit(0));
