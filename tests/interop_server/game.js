'use strict';
// The reference SocketCluster client (protocol version 1) through a table on the real local server: the
// welcome, a game choice, the room subscription and the greeting, up to the deal. One report line per step on
// stdout; an unexpected turn ends with "FAIL <what>".
//
//   node game.js --port <port> --ca <ca.pem> --token <session jwt> --user <id>

const {option, report, fail, withTimeout, connect} = require('./peer');

// The next publication on `iterator` whose event code is `code` (others are skipped and reported).
async function nextEvent(iterator, code, what) {
  for (;;) {
    const {value} = await withTimeout(iterator.next(), what);
    if (value && value.event === code) {
      return value;
    }
    report('SKIPPED ' + (value ? value.event : 'nothing'));
  }
}

const user = option('user');
const socket = connect();
const listening = socket.receiver('listen').once();

async function main() {
  await withTimeout(listening, 'listen');
  report('LISTEN');
  const userChannel = socket.subscribe('user_' + user + '_client');
  await withTimeout(userChannel.listener('subscribe').once(), 'own subscription');
  const userEvents = userChannel[Symbol.asyncIterator]();

  await socket.invokePublish('user_' + user + '_server', {event: 0, eventName: 'userChannel.welcome'});
  const welcome = await nextEvent(userEvents, 14, 'welcome answer');
  report('WELCOME ' + (welcome.data ? 'room' : 'lobby'));

  await socket.invokePublish('user_' + user + '_server',
                             {event: 1, eventName: 'userChannel.findRoom', userId: user, roomType: 'small'});
  const allow = await nextEvent(userEvents, 21, 'allow play');
  report('ALLOWPLAY ' + allow.allowPlay);
  const join = await nextEvent(userEvents, 2, 'join room');
  report('JOINROOM ' + join.roomType);

  const roomChannel = socket.subscribe('room_' + join.roomId + '_client');
  await withTimeout(roomChannel.listener('subscribe').once(), 'room subscription');
  report('SUBSCRIBED room');
  const roomEvents = roomChannel[Symbol.asyncIterator]();
  await socket.invokePublish('room_' + join.roomId + '_server',
                             {event: 33, eventName: 'roomChannel.sayHello', roomId: join.roomId, userId: user});
  const deal = await nextEvent(roomEvents, 9, 'deal');
  report('DEAL players=' + deal.usersInfo.length);
  socket.disconnect();
  report('DONE');
  process.exit(0);
}

main().catch((error) => fail(error.message));
