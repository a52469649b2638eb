// The store's list replies: any payload as a table list, a field list and
// the store-user list (a record set whose cells are read as keys and
// stored passwords). Table names come trimmed and never empty; the field
// list's statement keeps the payload whole; a password read back from
// what is stored for it is the password.
#include "FuzzSupport.h"
#include "app/Cp950.h"
#include "remote/AgentProtocol.h"
#include "remote/StoreUsers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QChar sep = data[0] % 2 ? QLatin1Char(';') : QChar(30);
    const QByteArray bytes = Fuzz::bytes(data + 1, size - 1);
    const QString payload = Cp950::decode(bytes);

    for (const QString& name : Agent::DecodeTableList(payload, sep)) {
        FUZZ_CHECK(!name.isEmpty());
        FUZZ_CHECK(name == name.trimmed());
    }
    const QString select = Agent::FieldListStatement(payload, QStringLiteral("T"));
    FUZZ_CHECK(select == QStringLiteral("Select ") + payload + QStringLiteral(" From T"));

    bool refused = false;
    const Agent::RecordSet rs = Agent::DecodeRecordSetBytes(bytes, sep, 100000, &refused);
    if (refused)
        return 0;
    for (qsizetype r = 1; r < rs.rows.size(); ++r) {
        StoreUsers::KeyOf(rs.rows.cellText(r, StoreUsers::UserColRNo));
        const QString stored = rs.rows.cellText(r, StoreUsers::UserColPassword);
        const QString shown = StoreUsers::ShownPassword(stored);
        if (StoreUsers::PasswordStorable(shown) && !shown.isEmpty())
            StoreUsers::StoredPassword(shown);
        StoreUsers::CheckFlagText(rs.rows.cellText(r, 0));
    }
    const QString typed = payload.left(32);
    if (StoreUsers::PasswordStorable(typed) && !typed.isEmpty())
        FUZZ_CHECK(StoreUsers::ShownPassword(StoreUsers::StoredPassword(typed)) == typed);
    return 0;
}
