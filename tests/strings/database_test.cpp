/*
 * Checks that the program's string database, its numbered string table and the names used in the
 * sources agree. The embedded XML is parsed into a map from identifier to its child elements, and
 * the table file is read for entries that consist of a number and a name; the tests compare these
 * with each other, with the fixed lists below and with the text files of the source tree. The
 * numeric constants are checked at compile time. The tests read files below VELORA_SOURCE_DIR, so
 * the source tree must be present when they run.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <pugixml.hpp>

#include "strings/stringids.h"
#include "strings/stringtable.h"

namespace {

// The identifiers the program has texts for. More may be added; none may go.
// clang-format off
const char* const kIdentifiers[] = {
    "AFX_IDS_IDLEMESSAGE", "APP_ABOUT", "DEUTSCH", "EDIT", "EDIT_COPY", "EDIT_CUT", "EDIT_PASTE", "ENGLISH",
    "FILE", "FILE_EXIT", "FILE_META_EXPORT", "FILE_MRU_FILE1", "FILE_NEW", "FILE_OPEN", "FILE_PRINT",
    "FILE_PRINT_PREVIEW", "FILE_PRINT_SETUP", "FILE_SAVE", "FILE_SAVE_AS", "HELP", "HELP_DOC",
    "HELP_LICENSE", "HELP_SHOW_SPLASH", "IDS_ADDRESSTIP", "IDS_AFXBARRES_NAV_PANE_OPTIONS",
    "IDS_AFXBARRES_SHOW_FEWER_BUTTONS", "IDS_AFXBARRES_SHOW_MORE_BUTTONS", "IDS_AFXBARRES_TOOLBAR_OPTIONS",
    "IDS_ALL_RIGHTS", "IDS_APP_ABOUT", "IDS_APP_LOOK", "IDS_APPLOOKTIP", "IDS_BTN_APPLY", "IDS_BTN_CANCEL",
    "IDS_BTN_NO", "IDS_BTN_OK", "IDS_BTN_YES", "IDS_BUTTON_ADD", "IDS_BUTTON_ALL", "IDS_BUTTON_DELETE",
    "IDS_BUTTON_NEXT", "IDS_BUTTON_NONE", "IDS_BUTTON_PREV", "IDS_BUTTON_PREV1", "IDS_CHECK_ACTIVE",
    "IDS_CHECKAGG", "IDS_CHOOSEAGG", "IDS_CHOOSEFIRST", "IDS_CLOSE_SHORTHELP", "IDS_CONTACT_LV_COL0",
    "IDS_CONTACT_LV_COL1", "IDS_DONE", "IDS_DOWNLOADDLG", "IDS_DOWNLOADHINT", "IDS_DOWNLOADMAINPAGE",
    "IDS_ERR_NAMEFORMAT", "IDS_ERROR_SERIALNUMBERMISMATCH", "IDS_ERRORMINMAX", "IDS_EXTMUSTBETXT",
    "IDS_FILENAME_LABEL", "IDS_GB_CONTROLLER", "IDS_GB_MEASURED", "IDS_GB_RESULTS", "IDS_GREATEROREQUAL",
    "IDS_GRID_COL_ACTIVE", "IDS_GRID_COL_ADDRESS", "IDS_GRID_COL_CONTACT", "IDS_GRID_COL_CUSTOMERID",
    "IDS_GRID_COL_NAME", "IDS_GRID_COL_STA", "IDS_HIGHPACKETCOUNT", "IDS_INPUTERROR", "IDS_INVALIDCHAR",
    "IDS_LABEL_RESULTS", "IDS_LANGUAGE", "IDS_LEGEND_BAD", "IDS_LEGEND_GOOD", "IDS_LEGEND_TITLE",
    "IDS_LEGEND_UNUSED", "IDS_LESSOREQUAL", "IDS_LOADRESULTS", "IDS_LVC_SIMULATION1", "IDS_LVC_SIMULATION2",
    "IDS_MAXMETADATAFILENAME", "IDS_METADATAGRID", "IDS_METADATAITEM", "IDS_METADATANETWORKTIP",
    "IDS_METADATANODETIP", "IDS_MINIMALCUT", "IDS_MUSTSTARTWITHMD", "IDS_NETWORKBARTIP",
    "IDS_NETWORKBARTITLE", "IDS_NETWORKS", "IDS_NETWORKUNREALISABLE", "IDS_NETWORLUNIQUE", "IDS_NODE_DELETE",
    "IDS_NOINTERNET", "IDS_NONODES", "IDS_NUMBERSONLY", "IDS_OUTPUTPANE_TEXT", "IDS_OUTPUTPANE_TEXT2",
    "IDS_OUTPUTTIP", "IDS_PLACEMARKERTIP", "IDS_PLACENODE", "IDS_PLACENOTFOUND", "IDS_PREVIEWPANE",
    "IDS_RESULTSBARTIP", "IDS_RESULTSBARTITLE", "IDS_SAVE", "IDS_SAVERESULTS", "IDS_SHORT_HELP",
    "IDS_SHOWALLDAGS", "IDS_SHOWDAGS", "IDS_SIMULATIONBARTIP", "IDS_SIMULATIONBARTITLE",
    "IDS_SPLASH_DONTSHOW", "IDS_SPLASH_GOTOHELP", "IDS_SPLASH_STEPS", "IDS_START_SIMULATION",
    "IDS_STATIC_ADRORNO", "IDS_STATIC_CUSTOMERNAME", "IDS_STATIC_DESCRIPTION", "IDS_STATIC_FIRSTNAME",
    "IDS_STATIC_FREQ", "IDS_STATIC_GB_CONTACT", "IDS_STATIC_LASTNAME", "IDS_STATIC_NETWORK",
    "IDS_STATIC_NODE", "IDS_STATIC_PLZ", "IDS_STATIC_STA", "IDS_STATIC_STREET", "IDS_STATIC_TITLE",
    "IDS_TEXTCOUNTAGGNODEMAX", "IDS_TEXTCOUNTAGGNODEMIN", "IDS_TEXTDATARATE", "IDS_TEXTNETORK",
    "IDS_TEXTNODENAME", "IDS_TEXTSERIENNUMMER", "IDS_TEXTTYPE", "IDS_TTIP_AGG_NET", "IDS_TTIP_ALLDAGS_RES",
    "IDS_TTIP_BACKTOPLANNING_WAR", "IDS_TTIP_CANCEL_SIM", "IDS_TTIP_COMBOTYPE_NET", "IDS_TTIP_DAGS_RES",
    "IDS_TTIP_LIST_SIM", "IDS_TTIP_LOAD_RES", "IDS_TTIP_NETWORKNAME_NET", "IDS_TTIP_NEXT_RES",
    "IDS_TTIP_NEXT_SIM", "IDS_TTIP_NODENAME_NET", "IDS_TTIP_PREV_RES", "IDS_TTIP_PREV_SIM",
    "IDS_TTIP_PREV1_RES", "IDS_TTIP_PREV1_SIM", "IDS_TTIP_SAVE_SIM", "IDS_TTIP_SERIAL_NET",
    "IDS_TTIP_SIMULATEANYHOW_WAR", "IDS_TTIP_START_SIM", "IDS_TTIP_TREE_NET", "IDS_UNTITLED", "IDS_WALL_HHI",
    "IDS_WALL_HIGH", "IDS_WALL_VX", "IDS_WALL_LOW", "IDS_WALL_MIDDLE", "IDS_WALL_NOATTENUATION",
    "IDS_WALL_PHS", "IDS_WALL_ROOF", "IDS_WARNING", "IDS_WARNING_BACK", "IDS_WARNING_EXTRA",
    "IDS_WARNING_GO", "IDS_WARNING_TEXT", "IDS_WARNINGBARTITLE", "LANGUAGE", "MY_IDS_OPENFILE",
    "MY_IDS_SAVEFILECOPY", "MYAFX_IDP_ASK_TO_SAVE", "MYID_APP_ABOUT", "MYID_EDIT_COPY", "MYID_EDIT_CUT",
    "MYID_EDIT_PASTE", "MYID_EDIT_REDO", "MYID_EDIT_UNDO", "MYID_FILE_EXIT", "MYID_FILE_META_EXPORT",
    "MYID_FILE_MRU_FILE1", "MYID_FILE_NEW", "MYID_FILE_OPEN", "MYID_FILE_PRINT", "MYID_FILE_PRINT_PREVIEW",
    "MYID_FILE_PRINT_SETUP", "MYID_FILE_SAVE", "MYID_FILE_SAVE_AS", "MYID_HELP_DOC", "MYID_VIEW_APP_LOOK",
    "MYID_VIEW_STATUS_BAR", "MYID_VIEW_TOOLBAR", "MYID_WEB_REFRESH", "MYIDHELP_LICENSE",
    "MYIDHELP_SHOW_SPLASH", "VIEW", "VIEW_APP_LOOK", "VIEW_STATUS_BAR", "VIEW_TOOLBAR"
};

// Looked up by name only: they have no numeric identifier.
const std::set<std::string> kNameOnly = {
    "APP_ABOUT", "DEUTSCH", "EDIT", "ENGLISH", "FILE", "FILE_NEW", "FILE_PRINT_PREVIEW", "FRANCAIS", "HELP", "IDS_LANGUAGE",
    "IDS_TTIP_PREV_RES", "IDS_TTIP_PREV1_SIM", "LANGUAGE", "VIEW", "VIEW_STATUS_BAR"};
// clang-format on

// Table entries that name an identifier without a text; they show as their name.
const std::set<std::string> kNamesWithoutText = {"IDS_ERRORTXT", "MY_IDS_SAVEFILE", "EDIT_UNDO", "IDC_SAVE"};

// Strips blanks, tabs and line ends from both sides, so that a text of white space alone counts as
// empty. For " ab\n" first is 1 and last is 2, which gives "ab".
std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    const auto last = text.find_last_not_of(" \t\r\n");
    // With nothing but white space both searches give npos, and substr would throw on that start,
    // so this case is answered first.
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The identifiers of the database with their texts, read straight from the stored bytes.
std::map<std::string, std::vector<std::string>> storedIdentifiers()
{
    const auto bytes = embeddedStringDatabase();
    pugi::xml_document document;
    // EXPECT and not ASSERT, because a fatal assertion of GoogleTest can only stand in a function
    // returning void. After a failed parse the function goes on and may return an empty map.
    EXPECT_TRUE(document.load_buffer(bytes.data(), bytes.size()));
    std::map<std::string, std::vector<std::string>> result;
    // A missing root element gives an empty pugixml node, over which the loop runs zero times.
    for (const auto& strings : document.child("Velora").children("Strings")) {
        std::vector<std::string> children;
        // Name and text are joined as in "ID=IDS_DONE", in document order, so a test can check the
        // order of the children as well as their content.
        for (const auto& child : strings.children())
            children.push_back(std::string(child.name()) + "=" + child.text().get());
        // A second element with the same ID replaces the first, so the map alone cannot show
        // duplicates; a test below therefore counts the elements themselves.
        result[strings.child_value("ID")] = children;
    }
    return result;
}

// Name entries of the string table file (entries without a plain text), by number.
std::map<unsigned, std::string> tableNameEntries()
{
    // Read from the source tree at run time, whereas stringTableText answers from the program.
    // Comparing the two shows whether they agree.
    std::ifstream file(std::string(VELORA_SOURCE_DIR) + "/resources/strings/stringtable.txt");
    EXPECT_TRUE(file.good());
    std::map<unsigned, std::string> entries;
    std::string line;
    while (std::getline(file, line)) {
        // Empty lines and lines starting with # carry no entry.
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        unsigned number = 0;
        std::string name;
        fields >> number >> name;
        // Looks for a second tab. "108", a tab and a name has just one, so it is kept; a further
        // tab followed by a text makes it a text entry, which is skipped. In a line without a tab
        // the inner search gives npos, npos + 1 wraps to 0, and the outer search finds nothing
        // either, so the line is kept.
        if (line.find('\t', line.find('\t') + 1) == std::string::npos)
            entries[number] = name;
    }
    return entries;
}

} // namespace

// The table refers to its entries by bare number, so these constants must keep their values. A
// constant that is moved or renumbered stops the build here.
static_assert(IDS_UNTITLED == 108 && IDS_BTN_CANCEL == 133 && IDS_ERROR_SERIALNUMBERMISMATCH == 162
              && MYAFX_IDP_ASK_TO_SAVE == 216 && IDS_BTN_YES == 217 && IDS_BTN_NO == 218);
// The grid column identifiers must stay consecutive, 154 to 159, in this order.
static_assert(IDS_GRID_COL_CUSTOMERID == 154 && IDS_GRID_COL_NAME == 155 && IDS_GRID_COL_CONTACT == 156
              && IDS_GRID_COL_ADDRESS == 157 && IDS_GRID_COL_STA == 158 && IDS_GRID_COL_ACTIVE == 159);

TEST(StringDatabase, StartsWithByteOrderMarkAndDeclaration)
{
    const auto bytes = embeddedStringDatabase();
    // 41 is the 3 bytes of the UTF-8 byte order mark plus the 38 characters of the declaration.
    EXPECT_EQ(bytes.substr(0, 41), "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
}

TEST(StringDatabase, EveryIdentifierHasThreeTextsInOrder)
{
    const auto stored = storedIdentifiers();
    // Checks one direction only: each listed identifier must be stored, while further stored ones
    // are allowed and go through the same checks in the loop below.
    for (const char* name : kIdentifiers)
        EXPECT_EQ(stored.count(name), 1u) << name;
    EXPECT_GE(stored.size(), std::size(kIdentifiers));
    for (const auto& [name, children] : stored) {
        // Fatal, because the lines below index the children up to 3; with fewer of them they would
        // read past the end of the vector.
        ASSERT_EQ(children.size(), 4u) << name;
        EXPECT_EQ(children[0], "ID=" + name);
        const char* languages[] = {"deu=", "eng=", "fra="};
        for (int k = 0; k < 3; ++k) {
            // rfind with position 0 can match only at the start, so this tests for a prefix. The
            // child at k + 1 is meant because the ID stands at 0.
            EXPECT_EQ(children[k + 1].rfind(languages[k], 0), 0u) << name << ": " << children[k + 1];
            // substr(4) drops the language name and its equals sign, for example "deu=". A text of
            // white space alone counts as missing.
            EXPECT_FALSE(trimmed(children[k + 1].substr(4)).empty()) << name << ": " << languages[k];
        }
    }
    pugi::xml_document document;
    const auto bytes = embeddedStringDatabase();
    ASSERT_TRUE(document.load_buffer(bytes.data(), bytes.size()));
    // Counts the elements in the document and not the map's keys: two elements with one ID make
    // this count larger than the map.
    EXPECT_EQ(static_cast<std::size_t>(std::distance(document.child("Velora").children("Strings").begin(),
                                                     document.child("Velora").children("Strings").end())),
              stored.size())
        << "an identifier has two entries";
}

TEST(StringDatabase, TableNamesResolveAndNumberEveryIdentifierButTheNameOnlyOnes)
{
    const auto stored = storedIdentifiers();
    const auto names = tableNameEntries();
    std::set<std::string> numbered;
    for (const auto& [number, name] : names) {
        // A table entry without a text of its own must come back as its name, which then serves as
        // the key into the database.
        EXPECT_EQ(stringTableText(number), name) << number;
        numbered.insert(name);
        // The names exempted here have no text in either place and are shown as they are.
        if (!kNamesWithoutText.count(name)) {
            EXPECT_EQ(stored.count(name), 1u) << number << " " << name << " has no text in strings.xml";
        }
    }
    for (const char* name : kIdentifiers)
        EXPECT_NE(numbered.count(name), kNameOnly.count(name)) << name;
    // The table keeps each line break as a backslash and an n, two characters, hence the doubled
    // backslashes. The pieces between them are told apart by position, so the two empty ones must
    // stay.
    EXPECT_EQ(stringTableText(128),
              "Velora Studio\\n\\n\\nVelora-Studio(*.rfp)\\n.rfp\\nVelora-Studio.Document"
              "\\nVelora-Studio Document");
}

TEST(StringDatabase, EveryIdentifierNameInTheSourcesHasAText)
{
    const auto stored = storedIdentifiers();
    // Prefixed names anywhere, and the menu names that have no prefix when they stand quoted.
    const std::regex identifier(R"re(\b(?:AFX_IDS|IDS|MYIDHELP|MYID|MYAFX|MY_IDS|FILE|EDIT|VIEW|HELP)_\w+)re"
                                R"re(|"(?:FILE|EDIT|VIEW|HELP|LANGUAGE|ENGLISH|DEUTSCH|APP_ABOUT)")re");
    std::size_t scanned = 0;
    for (const char* top : {"/src", "/resources"}) {
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(std::string(VELORA_SOURCE_DIR) + top)) {
            // The size is asked only of regular files, since file_size reports an error for a
            // directory. Files above 4 MiB are left out.
            if (!entry.is_regular_file() || entry.file_size() > (4u << 20))
                continue;
            // Binary mode leaves the bytes as they are, so the search for a zero byte sees the
            // real content.
            std::ifstream file(entry.path(), std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            if (text.find('\0') != std::string::npos)
                continue; // pictures and other binary resources
            ++scanned;
            // The iterator refers to the text without copying it, so text must outlive the loop.
            // The default-constructed iterator marks the end.
            for (std::sregex_iterator it(text.begin(), text.end(), identifier), end; it != end; ++it) {
                std::string name = it->str();
                // Only the second alternative of the pattern includes quotes: "FILE" matches with
                // 6 characters, and substr(1, 4) leaves the name.
                if (name.front() == '"')
                    name = name.substr(1, name.size() - 2);
                if (!kNamesWithoutText.count(name)) {
                    EXPECT_EQ(stored.count(name), 1u)
                        << entry.path().string() << ": " << name
                        << " has no text; add it to resources/strings/strings.xml as its comment says";
                }
            }
        }
    }
    // Without this the test would also pass if the directories held no readable text files.
    EXPECT_GT(scanned, 10u);
}
