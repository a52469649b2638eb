#include "maintenance/MaintData.h"

#include "core/Dialect.h"
#include "core/Err.h"
#include "core/GridLoaders.h"
#include "core/GridModel.h"

namespace MaintData {

bool query(GridModel& list, const QString& sql)
{
    Err().clear();
    if (FGLoad(list, sql))
        return true;
    // The loader answers false for an empty result too; only a failed
    // statement leaves a failure in hand.
    return Err().number == 0;
}

bool reloadRow(GridModel& list, const QString& sql, bool append)
{
    if (append) {
        const int r = list.addItem(QString());
        list.setRow(r);
    }
    return FGLoadRow(list, sql);
}

bool deleteRow(const QString& table, const QString& keyText)
{
    const QString key = keyText.trimmed();
    if (key.isEmpty())
        return false;
    return DelByRNo(table, key);
}

} // namespace MaintData
