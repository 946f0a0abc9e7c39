#include "function_page_factory.h"

#include "analysis/dlg_base_info.h"
#include "analysis/dlg_sys_setting.h"
#include "function_page.h"
#include "toolbox_art.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// A page that shows its title and nothing else.
class CTitlePage : public CFunctionPage {
public:
    CTitlePage(IMainFrame& frame, const QString& title, QWidget* parent)
        : CFunctionPage(frame, title, parent) {
        auto* label = new QLabel(title, this);
        label->setAlignment(Qt::AlignCenter);
        QFont font = label->font();
        font.setPixelSize(20);
        label->setFont(font);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(label);
    }

    void OnPageActivate(bool) override {}
};

} // namespace

QString FunctionPageTitle(int index) {
    return CToolboxArt::Label(index);
}

CFunctionPage* CreateFunctionPage(int index, IMainFrame& frame, QWidget* parent) {
    switch (index) {
    case 0:
        return new CDlgBaseInfo(frame, parent);
    case 8:
        return new CDlgSysSetting(frame, parent);
    default:
        return new CTitlePage(frame, FunctionPageTitle(index), parent);
    }
}
