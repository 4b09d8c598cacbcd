// The reader of our XML resources: the shipped interface file and strings
// read into the same elements and attributes as JUCE's parser gives them;
// what a document may hold (entities, CDATA, comments, either quote,
// UTF-8 and bytes that are not); documents that are damaged, each refused
// with the line it breaks on, whatever the file's line ends; the limits on
// size, depth, elements and attributes; the damaged interface file that
// made JUCE's parser loop; and numbers and flags read from attribute values.
#include "framework/hfc/HfcXml.h"

#include <gtest/gtest.h>

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/hfc/HfcString.h"

namespace {

// Binary mode keeps CR LF and stray bytes as they are on disk. A file that can't be opened comes
// back as an empty string, so callers check for that before they parse.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Without the environment variable the path starts at "tests" under the working directory, so the
// test then has to be run from the directory that holds it.
std::string SourcePath(const std::string& relative)
{
    const char* tests = std::getenv("TL2_TEST_SOURCE_DIR");
    return std::string(tests != nullptr ? tests : "tests") + "/" + relative;
}

// The same tags, the same attributes in the same order with the same
// values, the same child elements (JUCE's text elements aside).
void ExpectSame(const juce::XmlElement& expected, const tagHfcXmlElement& actual, const std::string& where)
{
    // The trace grows with each level, so a failure below the root names the chain of parent tags
    // that leads to it.
    SCOPED_TRACE(where);
    ASSERT_EQ(expected.getTagName().toStdString(), actual.sTag);
    // The counts have to match before the loop indexes both lists. A failed ASSERT leaves only
    // this call, so the caller still goes on to compare the next child.
    ASSERT_EQ(expected.getNumAttributes(), static_cast<int>(actual.aAttributes.size()));
    for (int i = 0; i < expected.getNumAttributes(); ++i) {
        EXPECT_EQ(expected.getAttributeName(i).toStdString(), actual.aAttributes[i].first);
        EXPECT_EQ(expected.getAttributeValue(i).toStdString(), actual.aAttributes[i].second);
    }
    // Counts the children matched so far. It can't be the iterator's own position, because JUCE
    // holds text as child elements and those are skipped.
    size_t next = 0;
    for (auto* child : expected.getChildIterator()) {
        if (child->isTextElement())
            continue;
        ASSERT_LT(next, actual.aChildren.size());
        ExpectSame(*child, actual.aChildren[next], where + "/" + actual.sTag);
        ++next;
    }
    // The loop ends with JUCE's children, so this check is what finds extra elements at the end of
    // the actual list.
    EXPECT_EQ(next, actual.aChildren.size());
}

// Parses under the limits used for real resources. The limits test calls HfcParseXml itself
// because it needs much smaller ones.
bool Parse(const std::string& document, tagHfcXmlElement* root, std::string* error = nullptr)
{
    return HfcParseXml(document, kHfcXmlResourceLimits, root, error);
}

TEST(HfcXmlTest, TheShippedResourcesReadAsJuceReadsThem)
{
    const char* resources = std::getenv("TL2_RESOURCE_DIR");
    // There is no fallback directory here: without the variable the test fails instead of passing
    // with nothing compared.
    ASSERT_NE(resources, nullptr);
    for (const char* name : {"main.xml", "LocalizableStrings.xml"}) {
        SCOPED_TRACE(name);
        const std::string text = ReadFile(std::string(resources) + "/" + name);
        ASSERT_FALSE(text.empty());
        // JUCE is given text already made valid by HfcStringFromUtf8, so both readers should show
        // a bad byte as U+FFFD.
        std::unique_ptr<juce::XmlElement> expected = juce::XmlDocument::parse(HfcStringFromUtf8(text));
        ASSERT_NE(expected, nullptr);
        tagHfcXmlElement root;
        std::string error;
        ASSERT_TRUE(Parse(text, &root, &error)) << error;
        ExpectSame(*expected, root, name);
        // Two nearly empty trees would also compare as equal, so each resource must have at least
        // six elements under its root.
        EXPECT_GT(root.aChildren.size(), 5u);
    }
}

TEST(HfcXmlTest, ReadsWhatAResourceMayHold)
{
    struct Case {
        const char* what;
        const char* document;
        const char* value;  // the attribute A of the first child
    };
    // Expected values are UTF-8 bytes: &#x00e9; becomes C3 A9, and &#128512;, which is U+1F600,
    // becomes F0 9F 98 80. The lone E9 is not valid UTF-8 and is replaced by EF BF BD. Line breaks
    // and tabs inside a value stay as written and are not turned into spaces.
    const Case cases[] = {
        {"double quotes", "<r><e A=\"x y\"/></r>", "x y"},
        {"single quotes", "<r><e A='say \"hi\"'/></r>", "say \"hi\""},
        {"entities", "<r><e A=\"&lt;&amp;&gt;&quot;&apos;\"/></r>", "<&>\"'"},
        {"character references", "<r><e A=\"&#65;&#x42;&#x00e9;&#128512;\"/></r>", "AB\xC3\xA9\xF0\x9F\x98\x80"},
        {"UTF-8", "<r><e A=\"caf\xC3\xA9 \xE2\x82\xAC\"/></r>", "caf\xC3\xA9 \xE2\x82\xAC"},
        {"bytes that are not UTF-8", "<r><e A=\"caf\xE9!\"/></r>", "caf\xEF\xBF\xBD!"},
        {"white space kept as written", "<r><e A=\" a\n\tb \"/></r>", " a\n\tb "},
        {"declaration, comments, instructions, CDATA and text",
         "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- a <comment> -->\n<?pi x?>\n"
         "<r>text &amp; more<!-- c --><![CDATA[ <not> & tags ]]><?pi?>\n  <e\n A = \"v\" ></e></r>",
         "v"},
        {"what follows the root is not read", "<r><e A=\"v\"/></r>\n\xF0 <open <!DOCTYPE", "v"},
        {"names with dots, dashes, digits and letters of any script", "<r:x><e-1.\xC3\xA9 B=\"1\" A=\"v\"/></r:x>",
         "v"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tagHfcXmlElement root;
        std::string error;
        ASSERT_TRUE(Parse(c.document, &root, &error)) << error;
        ASSERT_FALSE(root.aChildren.empty());
        // Found by name and not by position, since the last case puts B before A.
        const std::string* value = root.aChildren[0].FindAttribute("A");
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(*value, c.value);
    }
    // The tree: children in order, attributes in order, text not kept.
    tagHfcXmlElement root;
    // The x and y around the elements leave no trace, so Root has two children and not four.
    ASSERT_TRUE(Parse("<Root a=\"1\" b=\"2\">x<One/><Two><Three/></Two>y</Root>", &root));
    EXPECT_EQ(root.sTag, "Root");
    ASSERT_EQ(root.aAttributes.size(), 2u);
    EXPECT_EQ(root.aAttributes[0].first, "a");
    EXPECT_EQ(root.aAttributes[1].first, "b");
    ASSERT_EQ(root.aChildren.size(), 2u);
    EXPECT_EQ(root.aChildren[0].sTag, "One");
    EXPECT_EQ(root.aChildren[1].aChildren.at(0).sTag, "Three");
}

TEST(HfcXmlTest, ADamagedDocumentIsRefusedSayingWhereAndLeavesTheTreeAsItWas)
{
    struct Case {
        const char* what;
        // A std::string and not a C string, because the NUL case has a zero byte in the middle
        // that would otherwise end the document there.
        std::string document;
        const char* error;  // the start of the reason
    };
    // Lines and columns count from 1. Something cut off is reported one column past the last byte:
    // <r><e A="1" is 11 characters long, so the error is at column 12. A bad reference is reported
    // at its '&', and a repeated attribute at its second name. The numeric references cover 0, a
    // surrogate and 110000 hex, one past the last code point.
    const Case cases[] = {
        {"empty", "", "line 1, column 1: no root element"},
        {"text before the root", "\n hello <r/>", "line 2, column 2: text before the root element"},
        {"a document type", "<?xml version=\"1.0\"?>\n<!DOCTYPE r [<!ENTITY a \"aaaa\">]><r A=\"&a;\"/>",
         "line 2, column 1: a document type declaration is not read"},
        {"an element left open", "<r>\n<e>\n</r>", "line 3, column 1: the end tag </r> in the element <e>"},
        {"the root left open", "<Interface>\n  <MenuBar Name=\"M\">",
         "line 2, column 21: the element <MenuBar> is not closed"},
        {"a tag cut off", "<r><e A=\"1\"", "line 1, column 12: a tag is not closed"},
        {"a value cut off", "<r><e A=\"1/>", "line 1, column 13: an attribute value is not closed"},
        {"a value without quotes", "<r><e A=1/></r>", "line 1, column 9: an attribute value in quotes was expected"},
        {"no '='", "<r><e A \"1\"/></r>", "line 1, column 9: '=' was expected"},
        {"attributes run together", "<r><e A=\"1\"B=\"2\"/></r>", "line 1, column 12: white space was expected"},
        {"an attribute twice", "<r><e A=\"1\" A=\"2\"/></r>", "line 1, column 13: an attribute given twice"},
        {"'<' in a value", "<r><e A=\"a<b\"/></r>", "line 1, column 11: a '<' in an attribute value"},
        {"an unknown entity", "<r><e A=\"&nbsp;\"/></r>", "line 1, column 10: an unknown entity"},
        {"a stray '&' in text", "<r>salt & pepper</r>", "line 1, column 9: a '&' that starts no reference"},
        {"a reference to no character", "<r><e A=\"&#0;\"/></r>", "line 1, column 10: a character reference to no"},
        {"a surrogate", "<r><e A=\"&#xD800;\"/></r>", "line 1, column 10: a character reference to no"},
        {"past Unicode", "<r><e A=\"&#x110000;\"/></r>", "line 1, column 10: a character reference to no"},
        {"a reference without digits", "<r><e A=\"&#x;\"/></r>", "line 1, column 10: a character reference without"},
        {"a comment left open", "<r><!-- never closed </r>", "line 1, column 26: a comment is not closed"},
        {"a CDATA section left open", "<r><![CDATA[ x </r>", "line 1, column 20: a CDATA section is not closed"},
        {"a declaration inside", "<r><!ELEMENT r ANY></r>", "line 1, column 4: a declaration inside an element"},
        {"a name that is no name", "<r><1a/></r>", "line 1, column 5: a name was expected"},
        {"NUL", std::string("<r><e A=\"a") + '\0' + "b\"/></r>", "line 1, column 11: a NUL byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tagHfcXmlElement root;
        // A marker that a failed parse must leave alone; a reader that filled the tree as it went
        // would overwrite it.
        root.sTag = "before";
        std::string error;
        EXPECT_FALSE(Parse(c.document, &root, &error));
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test and the rest of the message may vary.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(root.sTag, "before");
        EXPECT_TRUE(root.aChildren.empty());
    }
}

// A file saved with the line ends of any system is refused on the line and
// column that an editor shows: CR, LF and CR LF each end one line.
TEST(HfcXmlTest, AnErrorIsPlacedOnTheLineWhateverTheLineEnds)
{
    struct Case {
        const char* what;
        const char* end;  // the line end between the lines below
    };
    const Case cases[] = {
        {"LF", "\n"},
        {"CR LF", "\r\n"},
        {"CR", "\r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fault is the unquoted 1 on the fourth line. Two spaces, "<e", a space and "A=" take
        // seven columns, which puts it at column 8.
        const std::string document = std::string("<?xml version=\"1.0\"?>") + c.end + "<r>" + c.end + "  <e A=\"1\"/>" +
                                     c.end + "  <e A=1/>" + c.end + "</r>" + c.end;
        tagHfcXmlElement root;
        std::string error;
        EXPECT_FALSE(Parse(document, &root, &error));
        EXPECT_EQ(error.rfind("line 4, column 8: ", 0), 0u) << error;
    }
    // Ends of several kinds in one file, and two ends in a row, each counted.
    struct Mixed {
        const char* what;
        std::string document;
        const char* error;
    };
    const Mixed mixed[] = {
        {"CR, then LF, then CR LF", "<r>\r<e/>\n<e/>\r\n<e A=1/></r>", "line 4, column 6: "},
        {"LF CR is two ends", "<r>\n\r<e A=1/></r>", "line 3, column 6: "},
        {"CR CR LF is two ends", "<r>\r\r\n<e A=1/></r>", "line 3, column 6: "},
    };
    for (const Mixed& c : mixed) {
        SCOPED_TRACE(c.what);
        tagHfcXmlElement root;
        std::string error;
        EXPECT_FALSE(Parse(c.document, &root, &error));
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

TEST(HfcXmlTest, TheLimitsBoundWhatADocumentMayCost)
{
    // In order: bytes, nesting depth, elements in the document and attributes on one element. They
    // are small so that each case can sit exactly on its limit.
    const tagHfcXmlLimits limits = {1000, 4, 6, 3};
    const auto repeat = [](const std::string& piece, int n) {
        std::string text;
        for (int i = 0; i < n; ++i)
            text += piece;
        return text;
    };
    struct Case {
        const char* what;
        std::string within;  // at the limit: read
        std::string past;    // one past it: refused
        const char* error;
    };
    // Each pair differs by one. For size, 3 + 993 + 4 is exactly 1000 bytes. The root counts as an
    // element, so five children make six and the sixth child, starting at column 3 + 5 * 4 + 1 =
    // 24, is refused. Depth counts the root too: a to d are four levels and e is the fifth. The
    // size error carries no line or column.
    const Case cases[] = {
        {"size", "<r>" + std::string(993, ' ') + "</r>", "<r>" + std::string(994, ' ') + "</r>",
         "larger than 1000 bytes"},
        {"depth", "<a><b><c><d/></c></b></a>", "<a><b><c><d><e/></d></c></b></a>",
         "line 1, column 13: elements nested"},
        {"elements", "<r>" + repeat("<e/>", 5) + "</r>", "<r>" + repeat("<e/>", 6) + "</r>",
         "line 1, column 24: too many elements"},
        {"attributes", "<r a=\"\" b=\"\" c=\"\"/>", "<r a=\"\" b=\"\" c=\"\" d=\"\"/>",
         "line 1, column 19: too many attributes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tagHfcXmlElement root;
        std::string error;
        EXPECT_TRUE(HfcParseXml(c.within, limits, &root, &error)) << error;
        EXPECT_FALSE(HfcParseXml(c.past, limits, &root, &error));
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
    // Nesting far past any limit costs no stack: the reader keeps its own.
    tagHfcXmlElement root;
    // Three million bytes of start tags that never close, so the document is refused in any case;
    // what matters is that the call returns.
    EXPECT_FALSE(Parse(repeat("<a>", 1000000), &root));
}

TEST(HfcXmlTest, TheDamagedInterfaceFileThatMadeJuceLoopIsRefused)
{
    const std::string text = ReadFile(SourcePath("fuzz/corpus/InterfaceFile/interface-file-hang.xml"));
    // An empty document is refused as well, so without this check a missing file would let the
    // test pass.
    ASSERT_FALSE(text.empty());
    tagHfcXmlElement root;
    std::string error;
    // Returning at all is half of the test, as a reader that looped would never reach the checks.
    EXPECT_FALSE(Parse(text, &root, &error));
    EXPECT_FALSE(error.empty());
}

TEST(HfcXmlTest, NumbersAndFlagsReadAsTheInterfaceFileMeansThem)
{
    tagHfcXmlElement root;
    ASSERT_TRUE(Parse("<r n1=\"42\" n2=\" -7px\" n3=\"+5\" n4=\"x\" n5=\"\" n6=\"99999999999\" n7=\"-99999999999\" "
                      "b1=\"1\" b2=\" true\" b3=\"Yes\" b4=\"0\" b5=\"false\" b6=\"\"/>",
                      &root));
    struct IntCase {
        const char* name;
        int32_t value;  // with the fallback 1234
    };
    // Reading skips leading white space and stops at the first character that is no digit, so "
    // -7px" gives -7. A leading '+' is not accepted and gives 0. Values out of range stop at the
    // nearest int32_t limit. The fallback serves only a missing attribute: n5 is present but empty
    // and gives 0, not 1234.
    const IntCase ints[] = {{"n1", 42}, {"n2", -7},        {"n3", 0},         {"n4", 0},
                            {"n5", 0},  {"n6", INT32_MAX}, {"n7", INT32_MIN}, {"none", 1234}};
    for (const IntCase& c : ints) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(root.GetIntAttribute(c.name, 1234), c.value);
    }
    EXPECT_EQ(root.GetIntAttribute("none"), 0);
    struct BoolCase {
        const char* name;
        bool fallback;
        bool value;
    };
    // For attributes that are present, the fallback is the opposite of the expected value, so
    // returning it by mistake would fail. An empty value reads as false even when the fallback is
    // true. Only "none" follows the fallback, tried both ways.
    const BoolCase flags[] = {{"b1", false, true}, {"b2", false, true}, {"b3", false, true},  {"b4", true, false},
                              {"b5", true, false}, {"b6", true, false}, {"none", true, true}, {"none", false, false}};
    for (const BoolCase& c : flags) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(root.GetBoolAttribute(c.name, c.fallback), c.value);
    }
    // A missing attribute and an empty one both read as "", so HasAttribute is what tells "none"
    // from n5.
    EXPECT_EQ(root.GetAttribute("none"), "");
    EXPECT_FALSE(root.HasAttribute("none"));
    EXPECT_TRUE(root.HasAttribute("n5"));
}

}  // namespace
