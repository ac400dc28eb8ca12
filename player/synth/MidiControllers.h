// SPDX-FileCopyrightText: 2026 Horatell developers
//
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace horatell::player::midi {

// Controller numbers of the MIDI control-change message that the reader and the
// sequencer treat on their own.
inline constexpr int BankSelectMsb = 0;
inline constexpr int Modulation = 1;
inline constexpr int DataEntryMsb = 6;
inline constexpr int Expression = 11;
inline constexpr int BankSelectLsb = 32;
inline constexpr int DataEntryLsb = 38;
inline constexpr int Sustain = 64;
inline constexpr int Portamento = 65;
inline constexpr int Sostenuto = 66;
inline constexpr int SoftPedal = 67;
inline constexpr int Legato = 68;
inline constexpr int DataIncrement = 96;
inline constexpr int DataDecrement = 97;
inline constexpr int NonRegisteredLsb = 98;
inline constexpr int NonRegisteredMsb = 99;
inline constexpr int RegisteredLsb = 100;
inline constexpr int RegisteredMsb = 101;
inline constexpr int AllSoundOff = 120;
inline constexpr int ResetControllers = 121;
inline constexpr int AllNotesOff = 123;
inline constexpr int MonoOn = 126;
inline constexpr int PolyOn = 127;
// A registered parameter number that selects none.
inline constexpr int NoParameter = 127;

}  // namespace horatell::player::midi
