'use strict';
// A hostile SocketCluster peer for the realtime client's channel tests: a bare WebSocket server (npm `ws`) on
// a local HTTPS server that speaks just enough of the protocol (version 1) to let the client in, and then does
// what a game server must not: publishes on channels the client never subscribed, hands out room ids that are
// no room ids, closes every connection right after the handshake. It takes commands as JSON lines on stdin
// and reports what it sees as lines on stdout, each with the peer's clock ("t", ms) and the connection ("conn").
//
//   node peer.js --port <port or 0> --cert <pem> --key <pem>
//
// Commands: {"cmd":"publish","channel":c,"data":d[,"fill":{"field":f,"length":n}]} (the field set to n times
// "x"), {"cmd":"send","text":t}, {"cmd":"close","code":n}, {"cmd":"closeAfterHandshake","on":bool}.
// Reports: READY <port>, CONNECTED, HANDSHAKE, SUBSCRIBE, UNSUBSCRIBE, PUBLISH, EVENT, CLOSING, CLOSED.

const fs = require('fs');
const https = require('https');
const readline = require('readline');
const {WebSocketServer} = require('ws');

function option(name, fallback) {
  const index = process.argv.indexOf('--' + name);
  return index >= 0 ? process.argv[index + 1] : fallback;
}

function report(kind, data) {
  process.stdout.write(kind + (data === undefined ? '' : ' ' + JSON.stringify(data)) + '\n');
}

// Channel names are reported with their length and at most 100 characters of them.
function shown(name) {
  return typeof name === 'string' ? name.slice(0, 100) : String(name);
}

const httpsServer = https.createServer({cert: fs.readFileSync(option('cert')), key: fs.readFileSync(option('key'))});
const wss = new WebSocketServer({server: httpsServer, maxPayload: 64 * 1024 * 1024});

let connections = 0;
let latest = null;
let closeAfterHandshake = false;

function close(socket, code) {
  report('CLOSING', {conn: socket.conn, t: Date.now(), code});
  socket.close(code, 'closed by the hostile peer');
}

wss.on('connection', (socket) => {
  socket.conn = ++connections;
  latest = socket;
  report('CONNECTED', {conn: socket.conn, t: Date.now()});
  socket.on('message', (raw) => {
    const text = raw.toString();
    if (text === '#2') {
      return;
    }
    let frame;
    try {
      frame = JSON.parse(text);
    } catch (e) {
      report('UNREADABLE', {conn: socket.conn, length: text.length});
      return;
    }
    const answer = () => {
      if (frame.cid !== undefined) {
        socket.send(JSON.stringify({rid: frame.cid}));
      }
    };
    switch (frame.event) {
      case '#handshake':
        socket.send(JSON.stringify({rid: frame.cid, data: {id: 'hostile-' + socket.conn, pingTimeout: 60000, isAuthenticated: false}}));
        report('HANDSHAKE', {conn: socket.conn, t: Date.now()});
        if (closeAfterHandshake) {
          close(socket, 4000);
        } else {
          socket.send(JSON.stringify({event: 'listen'}));
        }
        break;
      case '#subscribe':
        answer();
        report('SUBSCRIBE', {conn: socket.conn, channel: shown(frame.data.channel), length: String(frame.data.channel).length});
        break;
      case '#unsubscribe':
        answer();
        report('UNSUBSCRIBE', {conn: socket.conn, channel: shown(frame.data), length: String(frame.data).length});
        break;
      case '#publish':
        answer();
        report('PUBLISH', {conn: socket.conn, channel: shown(frame.data.channel), data: frame.data.data});
        break;
      default:
        report('EVENT', {conn: socket.conn, event: shown(frame.event)});
    }
  });
  socket.on('close', (code) => report('CLOSED', {conn: socket.conn, t: Date.now(), code}));
  socket.on('error', () => {});
});

readline.createInterface({input: process.stdin}).on('line', (line) => {
  const command = JSON.parse(line);
  switch (command.cmd) {
    case 'publish': {
      const data = command.data;
      if (command.fill) {
        data[command.fill.field] = 'x'.repeat(command.fill.length);
      }
      if (latest) {
        latest.send(JSON.stringify({event: '#publish', data: {channel: command.channel, data}}));
      }
      break;
    }
    case 'send':
      if (latest) {
        latest.send(command.text);
      }
      break;
    case 'close':
      if (latest) {
        close(latest, command.code || 4000);
      }
      break;
    case 'closeAfterHandshake':
      closeAfterHandshake = !!command.on;
      break;
  }
});

httpsServer.listen(Number(option('port', 0)), '127.0.0.1', () => report('READY', httpsServer.address().port));
process.on('SIGTERM', () => process.exit(0));
