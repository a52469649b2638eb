#pragma once
// A UI seam whose answers the test writes as actions per request name;
// everything else answers "not ok". Every request is recorded. Where a
// queue of fixed answers is enough, ScriptedUi is the simpler double.
#include "core/Ui.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <functional>

class ActingUi : public Ui {
public:
    ActingUi() { m_previous = Ui::install(this); }
    ~ActingUi() override { Ui::install(m_previous); }
    UiAnswer serve(const UiRequest& r) override
    {
        requests.append(r);
        if (auto it = actions.find(r.dialog); it != actions.end())
            return it.value()(r);
        return {};
    }
    int count(const QString& dialog) const
    {
        int n = 0;
        for (const UiRequest& r : requests)
            n += r.dialog == dialog;
        return n;
    }
    // The texts of the notices shown (frmMsg), in order.
    QStringList notices() const
    {
        QStringList list;
        for (const UiRequest& r : requests)
            if (r.dialog == QLatin1String("frmMsg"))
                list << r.args.value(QStringLiteral("msg")).toString();
        return list;
    }
    QHash<QString, std::function<UiAnswer(const UiRequest&)>> actions;
    QList<UiRequest> requests;

private:
    Ui* m_previous = nullptr;
};
