#pragma once
// The scrambler of store-user passwords: stored as the hexadecimal text of
// the password XOR-ed with a six-character key (ScramblerKey()).
#include <QString>

// Each character XOR-ed with the key's character at the same position, the
// key repeated; its own inverse. "" (and a report) for an empty key.
QString Encrypt(const QString& text, const QString& key);
// Every UTF-16 code unit as two bytes, low byte first, in upper-case hex.
QString HexOut(const QString& text);
// HexOut(Encrypt(password, ScramblerKey())).
QString CryptPassword(const QString& password);
// The stored form read back to the password.
QString UnCryptPassword(const QString& stored);
