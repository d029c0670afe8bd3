'use strict';
// The protocol peer of the realtime client's interop test: the reference SocketCluster server (protocol
// version 1) on a local HTTPS server. It plays a small game server: it issues an auth token and sends "listen"
// to every connection, answers the welcome publication, and takes commands as JSON lines on stdin. It reports
// what it sees as lines on stdout ("READY <port>", "CONNECTED {...}", ...).
//
//   node server.js --port <port or 0> --cert <pem> --key <pem> [--ping-interval ms] [--ping-timeout ms]

const fs = require('fs');
const https = require('https');
const readline = require('readline');
const socketClusterServer = require('socketcluster-server');

function option(name, fallback) {
  const index = process.argv.indexOf('--' + name);
  return index >= 0 ? process.argv[index + 1] : fallback;
}

function report(kind, data) {
  process.stdout.write(kind + (data === undefined ? '' : ' ' + JSON.stringify(data)) + '\n');
}

const httpsServer = https.createServer({
  cert: fs.readFileSync(option('cert')),
  key: fs.readFileSync(option('key')),
});

const agServer = socketClusterServer.attach(httpsServer, {
  protocolVersion: 1,
  path: '/socket/socketcluster/',
  authKey: 'cardroom-interop-test-key',
  pingInterval: Number(option('ping-interval', 1000)),
  pingTimeout: Number(option('ping-timeout', 3000)),
});

const sockets = new Set();

async function waitUntilSubscribed(socket, channel) {
  if (socket.isSubscribed(channel)) {
    return;
  }
  for await (const {channel: subscribed} of socket.listener('subscribe')) {
    if (subscribed === channel) {
      return;
    }
  }
}

async function handleWelcome(socket, userId) {
  const channel = 'user_' + userId + '_client';
  await waitUntilSubscribed(socket, channel);
  agServer.exchange.transmitPublish(channel, {event: 14});
}

async function serve(socket) {
  sockets.add(socket);
  report('CONNECTED', {authenticated: socket.authState === socket.AUTHENTICATED, user: socket.authToken ? socket.authToken.user : null});

  (async () => {
    for await (const {message} of socket.listener('message')) {
      if (message === '#2') {
        report('PONG');
      }
    }
  })();
  (async () => {
    for await (const data of socket.receiver('MobileAuth')) {
      report('MOBILEAUTH', data);
    }
  })();
  (async () => {
    for await (const {channel} of socket.listener('subscribe')) {
      report('SUBSCRIBE', channel);
    }
  })();
  (async () => {
    for await (const {channel} of socket.listener('unsubscribe')) {
      report('UNSUBSCRIBE', channel);
    }
  })();
  (async () => {
    for await (const {code} of socket.listener('disconnect')) {
      sockets.delete(socket);
      report('DISCONNECTED', code);
    }
  })();

  const user = socket.authToken && socket.authToken.user ? socket.authToken.user : '7';
  await socket.setAuthToken({user});
  report('TOKEN', socket.signedAuthToken);
  socket.transmit('listen');
}

(async () => {
  for await (const {socket} of agServer.listener('connection')) {
    serve(socket);
  }
})();

// Publications from clients arrive through the inbound middleware; the welcome (event 0) gets its answer.
agServer.setMiddleware(agServer.MIDDLEWARE_INBOUND, async (middlewareStream) => {
  for await (const action of middlewareStream) {
    if (action.type === action.PUBLISH_IN) {
      report('PUBLISH', {channel: action.channel, data: action.data});
      const match = /^user_(.+)_server$/.exec(action.channel);
      if (match && action.data && action.data.event === 0) {
        handleWelcome(action.socket, match[1]);
      }
    }
    action.allow();
  }
});

readline.createInterface({input: process.stdin}).on('line', (line) => {
  if (!line.trim()) {
    return;
  }
  const command = JSON.parse(line);
  if (command.cmd === 'publish') {
    agServer.exchange.transmitPublish(command.channel, command.data);
  } else if (command.cmd === 'raw') {
    for (const socket of sockets) {
      socket.send(command.text);
    }
  } else if (command.cmd === 'listen') {
    for (const socket of sockets) {
      socket.transmit('listen');
    }
  } else if (command.cmd === 'deauthenticate') {
    for (const socket of sockets) {
      socket.deauthenticate();
    }
  }
  report('DONE', command.cmd);
});

process.stdin.on('end', () => process.exit(0));
process.on('SIGTERM', () => process.exit(0));

httpsServer.listen(Number(option('port', 0)), '127.0.0.1', () => {
  report('READY', httpsServer.address().port);
});
