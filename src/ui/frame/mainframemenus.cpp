// The main window's menus, toolbar and the availability of their commands.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStyle>
#include <QTextEdit>
#include <QToolBar>

#include <tuple>

#include "map/mapview.h"
#include "model/veloradoc.h"
#include "ui/app/appsettings.h"
#include "ui/app/uitext.h"
#include "ui/configuration/networksbar.h"
#include "ui/editing/edithistory.h"
#include "ui/frame/filecommands.h"
#include "ui/frame/gisexchange.h"
#include "ui/frame/mainframe.h"
#include "ui/frame/offlinemapcommands.h"
#include "ui/frame/reportexport.h"
#include "ui/frame/shownmaplinks.h"
#include "ui/frame/veloraapp.h"
#include "ui/metadata/metadataexportaction.h"
#include "ui/simulation/runcontroller.h"
#include "ui/simulation/simulationbar.h"

namespace {

// Builds the window's menus and toolbar as named actions and keeps their texts and availability in
// step with the program's state. Each entry is created with its database name as object name and
// its prompt name as a property; the toolbar, the relabelling and the state refresh find it again
// by that name. So createMenus has to run before the other three, and after the file commands and
// the edit history exist, because it connects to them at once. Panes and maps are read only when a
// command is triggered or the states are refreshed, so they may be created after the menus.
struct MenuEntry {
    const char* name;   // database name of the menu text; the action's object name
    const char* prompt; // database name of "status text\ntooltip", or nullptr
    QKeySequence::StandardKey standardKey;
    const char* keys; // further shortcuts, ";"-separated
};

// The Language menu: every language the string database has texts for.
const std::pair<const char*, const char*> kLanguageEntries[] = {
    {"ENGLISH", "eng"}, {"DEUTSCH", "deu"}, {"FRANCAIS", "fra"}};

// A focus widget that takes Cut, Copy and Paste.
bool isEditControl(const QWidget* widget)
{
    // A null widget gives false, because qobject_cast passes null through; with no focus widget
    // the Edit commands are therefore disabled and sendToFocus does nothing.
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget)
           || qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

// Calls the slot by its name, because the accepted widget classes share no base class that
// declares cut, copy and paste. The name must be that of a slot without arguments.
void sendToFocus(const char* slot)
{
    QWidget* focus = QApplication::focusWidget();
    // A spin box has no clipboard slots of its own, but the line edit inside it has. If none is
    // found, focus becomes null and the check below ends the call.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(focus))
        focus = spin->findChild<QLineEdit*>();
    if (isEditControl(focus))
        QMetaObject::invokeMethod(focus, slot);
}

} // namespace

// Searches all descendants of the window, so it reaches actions owned by a menu or a submenu. It
// returns null for an unknown name, and the callers here use the result unchecked: a renamed entry
// must be renamed in the toolbar table and in refreshCommandStates too.
QAction* CMainFrame::action(const char* name) const
{
    return findChild<QAction*>(QString::fromLatin1(name));
}

// Menu texts are only the database names at this point; relabelMenus replaces them with texts in
// the current language. Handlers capture the window rather than a pane pointer, so they see
// whatever the members hold at the time of the click.
void CMainFrame::createMenus()
{
    QMenuBar* bar = menuBar();
    // The menu becomes the action's parent, which is what lets action() find it below the window.
    // A null prompt is stored as an empty string, and relabelMenus then derives the tooltip from
    // the menu text.
    auto add = [](QMenu* menu, const char* name, const char* prompt, const QList<QKeySequence>& keys = {}) {
        QAction* a = menu->addAction(QString::fromLatin1(name));
        a->setObjectName(QString::fromLatin1(name));
        a->setProperty("prompt", prompt ? QString::fromLatin1(prompt) : QString());
        a->setShortcuts(keys);
        return a;
    };
    // Top menus become direct children of the menu bar, and relabelMenus looks for them exactly
    // there, by object name.
    auto menu = [bar](const char* name) {
        QMenu* m = bar->addMenu(QString::fromLatin1(name));
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };

    QMenu* file = menu("FILE");
    connect(add(file, "FILE_NEW", "MYID_FILE_NEW", {QKeySequence(QStringLiteral("Ctrl+N"))}),
            &QAction::triggered, m_pFileCommands, &CFileCommands::OnFileNew);
    // The lambda calls OnFileOpen without arguments, so the checked flag that triggered carries
    // does not reach it.
    connect(add(file, "FILE_OPEN", "MYID_FILE_OPEN", {QKeySequence(QStringLiteral("Ctrl+O"))}),
            &QAction::triggered, m_pFileCommands, [this] { m_pFileCommands->OnFileOpen(); });
    connect(add(file, "FILE_SAVE", "MYID_FILE_SAVE", {QKeySequence(QStringLiteral("Ctrl+S"))}),
            &QAction::triggered, m_pFileCommands, &CFileCommands::OnFileSave);
    connect(add(file, "FILE_SAVE_AS", "MYID_FILE_SAVE_AS", {QKeySequence(QStringLiteral("Ctrl+Shift+S"))}),
            &QAction::triggered, m_pFileCommands, &CFileCommands::OnFileSaveAs);
    connect(add(file, "FILE_META_EXPORT", "MYID_FILE_META_EXPORT"), &QAction::triggered, this,
            [this] { exportNetworkMetadata(this, m_Doc); });
    // Command 32897 carries no entry of its own in earlier releases; here it gets one so that
    // planners can reach it.
    connect(add(file, "FILE_EXPORT_COORDINATES", "MYID_FILE_EXPORT_COORDINATES"), &QAction::triggered, this,
            [] { CVeloraApp::instance()->exportNodeCoordinates(); });
    // The networks pane is looked up at the click; without one, the import gets null for the map
    // calls.
    connect(add(file, "FILE_IMPORT_NODES", "MYID_FILE_IMPORT_NODES"), &QAction::triggered, this, [this] {
        importNodeTable(this, m_Doc, m_pNetworksBar ? m_pNetworksBar->mapCalls() : nullptr, m_pHistory.get());
    });
    // The exports write what the planning map shows, so they follow its link requests.
    auto* shown = new CShownMapLinks(m_Doc, this);
    connect(this, &CMainFrame::planningMapShowLinks, shown, &CShownMapLinks::apply);
    connect(this, &CMainFrame::planningMapClearLinks, shown, &CShownMapLinks::clearLinks);
    // This submenu is a child of the File menu, so the menu loop of relabelMenus does not reach
    // it. Naming its menu action lets it be translated, and enabled or disabled, like an ordinary
    // entry.
    QMenu* exports = file->addMenu(QStringLiteral("FILE_EXPORT"));
    exports->menuAction()->setObjectName(QStringLiteral("FILE_EXPORT"));
    const std::tuple<const char*, const char*, GisFormat> formats[] = {
        {"FILE_EXPORT_GEOJSON", "MYID_FILE_EXPORT_GEOJSON", GisFormat::GeoJson},
        {"FILE_EXPORT_GIS", "MYID_FILE_EXPORT_GIS", GisFormat::Gis},
        {"FILE_EXPORT_KML", "MYID_FILE_EXPORT_KML", GisFormat::Kml},
        {"FILE_EXPORT_CSV", "MYID_FILE_EXPORT_CSV", GisFormat::Csv}};
    // The format is copied into f because a structured binding cannot be captured by name before
    // C++20. The pointer to the shown links is captured by value and stays valid as long as the
    // window, which is its parent.
    for (const auto& [name, prompt, format] : formats)
        connect(add(exports, name, prompt), &QAction::triggered, this,
                [this, shown, f = format] { exportShownNetwork(this, m_Doc, *shown, f, m_pSimulationBar); });
    connect(add(exports, "FILE_EXPORT_REPORT", "MYID_FILE_EXPORT_REPORT"), &QAction::triggered, this,
            [this] { exportPlanningReport(this, m_Doc, shownReportInputs(*this)); });
    file->addSeparator();
    connect(add(file, "FILE_OPEN_OFFLINEMAP", "MYID_FILE_OPEN_OFFLINEMAP"), &QAction::triggered, this,
            [this] { offlinemap::open(this); });
    QAction* closeOffline = add(file, "FILE_CLOSE_OFFLINEMAP", "MYID_FILE_CLOSE_OFFLINEMAP");
    connect(closeOffline, &QAction::triggered, this, [] { offlinemap::close(); });
    // Whether an offline map is open is asked each time the menu opens; refreshCommandStates does
    // not deal with this entry.
    connect(file, &QMenu::aboutToShow, closeOffline,
            [closeOffline] { closeOffline->setEnabled(offlinemap::isOpen()); });
    connect(add(file, "FILE_PREPARE_OFFLINE", "MYID_FILE_PREPARE_OFFLINE"), &QAction::triggered, this,
            [this] { offlinemap::prepareArea(this, *m_pPlanningMap); });
    file->addSeparator();
    // Two separators in a row show as one, since QMenu collapses neighbours by default. The name
    // of the second marks a place in the menu, and its "recent" prefix makes relabelMenus pass it
    // over.
    file->addSeparator()->setObjectName(QStringLiteral("recentEnd"));
    // Leaves through close(), so closeEvent still decides whether the window may go.
    connect(add(file, "FILE_EXIT", "MYID_FILE_EXIT", {QKeySequence(QStringLiteral("Ctrl+Q"))}),
            &QAction::triggered, this, &QWidget::close);
    connect(file, &QMenu::aboutToShow, m_pFileCommands, &CFileCommands::updateRecentFiles);

    QMenu* edit = menu("EDIT");
    for (QAction* step : {m_pHistory->undoAction(), m_pHistory->redoAction()}) {
        edit->addAction(step);
        addAction(step); // the shortcuts work while the menu is closed
    }
    edit->addSeparator();
    connect(add(edit, "EDIT_CUT", "MYID_EDIT_CUT",
                {QKeySequence(QStringLiteral("Ctrl+X")), QKeySequence(QStringLiteral("Shift+Del"))}),
            &QAction::triggered, this, [] { sendToFocus("cut"); });
    connect(add(edit, "EDIT_COPY", "MYID_EDIT_COPY",
                {QKeySequence(QStringLiteral("Ctrl+C")), QKeySequence(QStringLiteral("Ctrl+Ins"))}),
            &QAction::triggered, this, [] { sendToFocus("copy"); });
    connect(add(edit, "EDIT_PASTE", "MYID_EDIT_PASTE",
                {QKeySequence(QStringLiteral("Ctrl+V")), QKeySequence(QStringLiteral("Shift+Ins"))}),
            &QAction::triggered, this, [] { sendToFocus("paste"); });

    QMenu* view = menu("VIEW");
    // Its toggled signal is connected in createToolBar, because the toolbar does not exist yet.
    QAction* toolbar = add(view, "VIEW_TOOLBAR", "MYID_VIEW_TOOLBAR");
    toolbar->setCheckable(true);
    toolbar->setChecked(true);
    QAction* status = add(view, "VIEW_STATUS_BAR", "MYID_VIEW_STATUS_BAR");
    status->setCheckable(true);
    // Checked before the connection below is made, so setting the initial state does not call
    // setVisible.
    status->setChecked(true);
    connect(status, &QAction::toggled, statusBar(), &QWidget::setVisible);
    connect(add(view, "VIEW_APP_LOOK", "MYID_VIEW_APP_LOOK"), &QAction::triggered, this,
            [] { CVeloraApp::instance()->showLookDialog(); });
    view->addSeparator();
    // The work categories from the keyboard, and a run started from anywhere.
    const std::pair<const char*, Category> panes[] = {{"IDS_NETWORKBARTITLE", Category::Configuration},
                                                      {"IDS_SIMULATIONBARTITLE", Category::Simulation},
                                                      {"IDS_RESULTSBARTITLE", Category::Analysis}};
    // The shortcuts follow the order of the table: Ctrl+1 for configuration, Ctrl+2 for
    // simulation, Ctrl+3 for analysis. Reordering the rows moves the keys with them.
    int key = Qt::Key_1;
    for (const auto& [name, category] : panes)
        connect(add(view, name, nullptr, {QKeySequence(Qt::CTRL | Qt::Key(key++))}), &QAction::triggered,
                this, [this, c = category] { activateCategory(c); });
    connect(add(view, "IDS_START_SIMULATION", nullptr,
                {QKeySequence(Qt::Key_F9), QKeySequence(QStringLiteral("Ctrl+R"))}),
            &QAction::triggered, this, [this] {
                // The simulation category is brought forward first, so the run is started with its
                // pane selected.
                activateCategory(Category::Simulation);
                m_pSimulationBar->startFromKeyboard();
            });
    // The same name serves as object name and as prompt name; relabelMenus has a special case for
    // this entry.
    QAction* refresh = add(view, "MYID_WEB_REFRESH", "MYID_WEB_REFRESH", {QKeySequence(Qt::Key_F5)});
    // The window holds F5 alone, whichever widget has the focus; it reloads the map in front.
    connect(refresh, &QAction::triggered, this, [this] { activeMapView()->OnRefreshCommand(); });

    QMenu* language = menu("LANGUAGE");
    for (const auto& [name, code] : kLanguageEntries) {
        QAction* entry = add(language, name, nullptr);
        // A click toggles the check mark by itself; refreshCommandStates sets it again from the
        // language that is really in use.
        entry->setCheckable(true);
        connect(entry, &QAction::triggered, this,
                [c = code] { CVeloraApp::instance()->SetLanguage(QLatin1String(c)); });
    }

    QMenu* help = menu("HELP");
    connect(add(help, "HELP_DOC", "MYID_HELP_DOC", {QKeySequence(Qt::Key_F1)}), &QAction::triggered, this,
            [this] {
                // The language is read at the click. Only "deu" opens the German manual; "eng" and
                // "fra" both open the English one.
                openHelpFile(CVeloraApp::instance()->lang() == QLatin1String("deu")
                                 ? QStringLiteral("SB_Velora-Studio_DE002.pdf")
                                 : QStringLiteral("SB_Velora-Studio_EN002.pdf"));
            });
    connect(add(help, "HELP_LICENSE", "MYIDHELP_LICENSE"), &QAction::triggered, this,
            [this] { openHelpFile(QStringLiteral("Licence-de-en-fr.pdf")); });
    connect(add(help, "HELP_SHOW_SPLASH", "MYIDHELP_SHOW_SPLASH"), &QAction::triggered, this,
            [] { CVeloraApp::instance()->showGuideFromHelp(); });
    help->addSeparator();
    connect(add(help, "APP_ABOUT", "MYID_APP_ABOUT"), &QAction::triggered, this,
            [] { CVeloraApp::instance()->showAbout(); });
}

// Puts the menu's own actions on the bar instead of making new ones, so text, tooltip,
// availability and handler are shared by button and menu entry.
void CMainFrame::createToolBar()
{
    QToolBar* bar = addToolBar(QStringLiteral("Standard"));
    bar->setObjectName(QStringLiteral("StandardToolBar"));
    bar->setMovable(false);
    QStyle* s = style();
    // A null name stands for a separator; the icon beside it is not used.
    const std::pair<const char*, QStyle::StandardPixmap> buttons[] = {
        {"FILE_NEW", QStyle::SP_FileIcon},
        {"FILE_OPEN", QStyle::SP_DialogOpenButton},
        {"FILE_SAVE", QStyle::SP_DialogSaveButton},
        {nullptr, QStyle::SP_CustomBase},
        {"MYID_WEB_REFRESH", QStyle::SP_BrowserReload},
        {nullptr, QStyle::SP_CustomBase},
        {"APP_ABOUT", QStyle::SP_MessageBoxInformation}};
    for (const auto& [name, icon] : buttons) {
        if (!name) {
            bar->addSeparator();
            continue;
        }
        // Every name in the table has to belong to an entry made by createMenus, as the result is
        // used without a check.
        QAction* a = action(name);
        a->setIcon(s->standardIcon(icon));
        bar->addAction(a);
    }
    QAction* toggle = action("VIEW_TOOLBAR");
    connect(toggle, &QAction::toggled, bar, &QWidget::setVisible);
}

// Looks every text up from the object names, never from the text now shown, so it can be repeated
// for each change of language.
void CMainFrame::relabelMenus()
{
    for (QMenu* menu : menuBar()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        if (!menu->objectName().isEmpty())
            menu->setTitle(menuText(menu->objectName().toLatin1().constData()));
    for (QAction* a : findChildren<QAction*>()) {
        const QString name = a->objectName();
        // Unnamed actions have nothing to look up, and those whose names begin with "recent" keep
        // the text they have.
        if (name.isEmpty() || name.startsWith(QLatin1String("recent")))
            continue;
        const QString prompt = a->property("prompt").toString();
        const QString promptText = prompt.isEmpty() ? QString() : uiTextByName(prompt.toLatin1().constData());
        // The first line of the prompt goes to the status bar and the second becomes the tooltip.
        // A prompt of one line leaves the tooltip empty, and an empty prompt leaves both empty.
        const QString statusText = promptText.section(QLatin1Char('\n'), 0, 0);
        const QString tip = promptText.section(QLatin1Char('\n'), 1, 1);
        // The map reload has no menu text of its own: its tooltip names it.
        const QString text =
            name == QLatin1String("MYID_WEB_REFRESH") ? tip : menuText(name.toLatin1().constData());
        a->setText(text);
        a->setStatusTip(statusText);
        // Without a tooltip the menu text is used, minus its mnemonic marks: "&Save" would give
        // "Save".
        a->setToolTip(tip.isEmpty() ? QString(text).remove(QLatin1Char('&')) : tip);
    }
}

// Works out every state afresh from the document, the run, the map and the focus, so it does not
// matter which of them changed or how often it is called. The run controller, the planning map and
// the networks pane must exist before the first call.
void CMainFrame::refreshCommandStates()
{
    // A run counts from its start, before its thread has raised the running flag.
    const bool running = m_pRuns->simulationRunning() || m_pRuns->isBusy();
    // Both conditions are needed: file commands stay off until the planning map has reported its
    // page, and go off again for the length of a run.
    const bool filesAllowed = m_bMapPageLoaded && !running;
    for (const char* name : {"FILE_NEW", "FILE_OPEN", "FILE_SAVE", "FILE_SAVE_AS"})
        action(name)->setEnabled(filesAllowed);
    for (QAction* recent : m_pFileCommands->recentActions())
        recent->setEnabled(filesAllowed);
    action("FILE_META_EXPORT")->setEnabled(canExportMetadata(m_Doc));
    // An import changes the network a run reads; an export needs nodes to write.
    action("FILE_IMPORT_NODES")->setEnabled(filesAllowed);
    // Exports depend on the network alone and so stay available during a run. "FILE_EXPORT" is the
    // submenu's own action; disabling it closes off the whole submenu.
    for (const char* name : {"FILE_EXPORT", "FILE_EXPORT_GEOJSON", "FILE_EXPORT_GIS", "FILE_EXPORT_KML",
                             "FILE_EXPORT_CSV", "FILE_EXPORT_REPORT"})
        action(name)->setEnabled(canExportNetwork(m_Doc));
    action("MYID_WEB_REFRESH")->setEnabled(!running);
    // No pane edits the network while a run reads it or the planning page is busy.
    const bool editsBlocked = running || m_pPlanningMap->mapBusy();
    // History and pane are locked by the same condition. If only the pane were disabled, undo or
    // redo could still change the network under a run.
    m_pHistory->setBlocked(editsBlocked);
    m_pNetworksBar->setEnabled(!editsBlocked);
    // Depends on the focus alone, so text can still be copied from an edit field while a run is
    // on.
    const bool editing = isEditControl(QApplication::focusWidget());
    for (const char* name : {"EDIT_CUT", "EDIT_COPY", "EDIT_PASTE"})
        action(name)->setEnabled(editing);
    const QString current = CVeloraApp::instance()->lang();
    // With "deu" in use, DEUTSCH is checked and disabled, while the other two are unchecked and
    // enabled unless a run is on. setChecked emits toggled but not triggered, so this does not set
    // the language again.
    for (const auto& [name, code] : kLanguageEntries) {
        const bool chosen = current == QLatin1String(code);
        action(name)->setChecked(chosen);
        action(name)->setEnabled(!chosen && !running);
    }
    // Qt shows the modified mark where the window title has its "[*]" placeholder.
    setWindowModified(m_Doc.IsModified());
    refreshKeyStates();
}
