#pragma once
// The remote-desktop viewer's password file, in the form "vncpasswd -f"
// writes: the password cut or padded with zero bytes to 8 bytes and
// enciphered with DES under the viewers' fixed key (its bytes taken with
// the bit order those viewers use). The viewer reads the file instead of
// getting the password on its command line.
#include <QByteArray>
#include <QString>

namespace Vnc {

// One DES block (8 bytes) enciphered under an 8-byte key, standard bit order.
QByteArray DesEncryptBlock(const QByteArray& key, const QByteArray& block);
// The 8 bytes of the password file (the password's first 8 UTF-8 bytes).
QByteArray PasswordFileBytes(const QString& password);

} // namespace Vnc
