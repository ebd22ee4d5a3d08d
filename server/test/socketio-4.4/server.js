#!/usr/bin/env node
'use strict';
// A Socket.IO 4.4 peer for the game client's tests. It answers the session opening as the game
// server does, and tells in its answer's msg member the auth payload the handshake carried.
// The first line on standard output is "listening PORT"; it ends when standard input closes.
const http = require('node:http');
const { Server } = require('socket.io');

const httpServer = http.createServer();
const io = new Server(httpServer, { serveClient: false });
io.on('connection', (socket) => {
  socket.on('msg', (text) => {
    let name = null;
    try {
      name = JSON.parse(text).name;
    } catch {
      // not an envelope: no answer
    }
    if (name !== 'CS_INIT_SESSION') return;
    const body = {
      status: 0,
      msg: `auth ${JSON.stringify(socket.handshake.auth)}`,
      accessToken: 'old-server-token-0123456789abcdefghijklmnopq',
      appConfig: { newAdsVersion32: 44, newAdsVersion64: 44, ratioShowAds: 50, extData: null },
    };
    socket.emit('msg', JSON.stringify({ name: 'SC_INIT_SESSION', body }));
  });
});
httpServer.listen(0, '127.0.0.1', () => process.stdout.write(`listening ${httpServer.address().port}\n`));
process.stdin.resume();
process.stdin.on('end', () => process.exit(0));
