#pragma once
// Private to platform/midi (included by its .cpp files only): the JACK
// client of one MIDI port of ours, as the JACK input and output open and
// close it.

#include <jack/types.h>

#include <string>

// Opens a JACK client named clientName (JACK adds "-01" and so on when the
// name is taken) with one MIDI port portName, an input when input, with
// process(arg) as its process callback, activates it and, unless far is
// empty, connects the port far ("client:port") to it (input) or it to far
// (output). jack_connect returns once the server has taken the connection,
// but the server runs the new graph only from a later cycle (several, when
// cycles run late), and a message sent before then goes nowhere: so this
// returns once the graph the server runs has the connection, or after a
// second. *port is set before the client is activated, so that process
// finds it from its first call. Returns the client; nullptr with *error set
// when a step fails, nothing left open.
jack_client_t* PlatMidiJackOpenPort(const std::string& clientName, const std::string& portName, bool input,
                                    const std::string& far, JackProcessCallback process, void* arg, jack_port_t** port,
                                    std::string* error);

// Deactivates the client, so that its process callback no longer runs once
// this returns, and closes it (its port with it).
void PlatMidiJackClosePort(jack_client_t* client);
