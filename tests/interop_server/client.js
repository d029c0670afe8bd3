'use strict';
// The reference SocketCluster client (protocol version 1) against the local game server. It walks through the
// start-up exchange and the access rules and reports each step as one line on stdout; the C++ test compares the
// lines. Any unexpected turn ends with "FAIL <what>".
//
//   node client.js --port <port> --ca <ca.pem> --token <session jwt> --user <id> --other <another id>

const {option, report, fail, withTimeout, connect} = require('./peer');

const user = option('user');
const other = option('other');

const socket = connect();

// Listeners first: the server sends the token and "listen" right after the handshake answer.
const connected = socket.listener('connect').once();
const authenticated = socket.listener('authenticate').once();
const listening = socket.receiver('listen').once();
const closedEarly = socket.listener('close').once().then(({code, reason}) => ({code, reason}));

async function expectSubscribeFail(name) {
  const channel = socket.subscribe(name);
  const outcome = await withTimeout(
    Promise.race([
      channel.listener('subscribeFail').once().then(() => 'refused'),
      channel.listener('subscribe').once().then(() => 'allowed'),
    ]),
    'subscription of ' + name);
  if (outcome !== 'refused') {
    fail('subscription of ' + name + ' was allowed');
  }
  channel.close();
  report('REFUSED_SUBSCRIBE ' + name);
}

async function main() {
  const first = await withTimeout(Promise.race([connected, closedEarly]), 'connect');
  if (first.code !== undefined) {
    fail('connect closed with ' + first.code);
  }
  report('CONNECT isAuthenticated=' + first.isAuthenticated);

  await withTimeout(authenticated, '#setAuthToken');
  report('AUTHENTICATE sub=' + socket.authToken.sub);
  await withTimeout(listening, 'listen');
  report('LISTEN');

  const userChannelName = 'user_' + user + '_client';
  const userChannel = socket.subscribe(userChannelName);
  await withTimeout(userChannel.listener('subscribe').once(), 'own subscription');
  report('SUBSCRIBED ' + userChannelName);

  await expectSubscribeFail('user_' + other + '_client');
  await expectSubscribeFail('room_r1_client');

  try {
    await socket.invokePublish('user_' + user + '_server', {event: 1, eventName: 'userChannel.findRoom', userId: other});
    fail('a publication naming another user was accepted');
  } catch (error) {
    report('REFUSED_PUBLISH user_' + user + '_server');
  }

  const userPublications = userChannel[Symbol.asyncIterator]();
  const next = async (iterator, what) => (await withTimeout(iterator.next(), what)).value;

  await socket.invokePublish('user_' + user + '_server', {event: 0, eventName: 'userChannel.welcome'});
  report('PUBLICATION ' + userChannelName + ' ' + (await next(userPublications, 'welcome answer')).event);

  await socket.invokePublish('user_' + user + '_server',
                             {event: 1, eventName: 'userChannel.findRoom', userId: user, roomType: 'small'});
  const join = await next(userPublications, 'join answer');
  report('PUBLICATION ' + userChannelName + ' ' + join.event);

  const roomChannelName = 'room_' + join.roomId + '_client';
  const roomChannel = socket.subscribe(roomChannelName);
  await withTimeout(roomChannel.listener('subscribe').once(), 'room subscription');
  report('SUBSCRIBED ' + roomChannelName);
  const roomPublications = roomChannel[Symbol.asyncIterator]();
  await socket.invokePublish('room_' + join.roomId + '_server',
                             {event: 33, eventName: 'roomChannel.sayHello', roomId: join.roomId, userId: user});
  report('PUBLICATION ' + roomChannelName + ' ' + (await next(roomPublications, 'room answer')).event);

  // Several ping intervals: the client answers "#1" with "#2" and the server keeps the socket.
  await new Promise((resolve) => setTimeout(resolve, 2000));
  if (socket.state !== socket.OPEN) {
    fail('the socket closed during the pings');
  }
  report('ALIVE after pings');
  socket.disconnect();
  report('DONE');
  process.exit(0);
}

main().catch((error) => fail(error.message));
