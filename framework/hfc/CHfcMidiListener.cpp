/*
 * Gives the callbacks empty bodies, so a subclass overrides just those it wants; overriding one of
 * a pair, such as the message form of a short message, leaves the raw-byte form doing nothing and
 * hides it from calls through the subclass.
 */
#include "framework/hfc/CHfcMidiListener.h"

void CHfcMidiListener::OnHfcMidiInShortMessage(CHfcMidi*, CHfcMidiMessage&) {}
void CHfcMidiListener::OnHfcMidiInLongMessageReceived(CHfcMidi*, CHfcMidiMessage&) {}
void CHfcMidiListener::OnHfcMidiInLongMessageReceiving(CHfcMidi*, int, unsigned char*) {}
void CHfcMidiListener::OnHfcMidiOutSysExSendComplete(CHfcMidi*, int) {}
void CHfcMidiListener::OnHfcMidiNotification(CHfcMidi*, int, int) {}
void CHfcMidiListener::OnHfcMidiInShortMessage(CHfcMidi*, int, unsigned char*) {}
void CHfcMidiListener::OnHfcMidiInLongMessageReceived(CHfcMidi*, int, unsigned char*) {}
void CHfcMidiListener::OnHfcMidiInReceive(CHfcMidi*, int, unsigned char*) {}
void CHfcMidiListener::OnHfcMidiInReceiving(CHfcMidi*, int, unsigned char*) {}
void CHfcMidiListener::OnHfcMidiOutSysExSendFailed(CHfcMidi*, int) {}
