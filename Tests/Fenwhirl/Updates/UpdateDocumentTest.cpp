#include "Fenwhirl/Updates/UpdateDocument.h"

#include <array>
#include <gtest/gtest.h>
#include <utility>

namespace Fenwhirl {

using namespace Qt::StringLiterals;

namespace {

const QString domain = u"maker.tld"_s;

} // namespace

TEST(UpdateDocumentAddress, IsTheMakersAndInLowerCase) {
    EXPECT_EQ(updateDocumentAddress(domain, u"Fenwhirl"_s), QUrl(u"https://maker.tld/maj/fenwhirl.json"_s));
}

TEST(UpdateDocumentAddress, IsNoneWhenItIsNoAddress) {
    EXPECT_FALSE(updateDocumentAddress(domain, u"Two Words"_s));
    EXPECT_FALSE(updateDocumentAddress(u""_s, u"Fenwhirl"_s));
    EXPECT_FALSE(updateDocumentAddress(u"no host"_s, u"Fenwhirl"_s));
    EXPECT_FALSE(updateDocumentAddress(u"maker.tld"_s, u"%"_s));
}

// Each row: an address as the document gives it, and the address that would be opened; empty when it is
// refused.
constexpr std::array<std::pair<const char*, const char*>, 52> pages = {{
    {"https://maker.tld/", "https://maker.tld/"},
    {"https://maker.tld", "https://maker.tld"},
    {"https://maker.tld/a/b?c=d#e", "https://maker.tld/a/b?c=d#e"},
    {"https://www.maker.tld/x", "https://www.maker.tld/x"},
    {"https://a.b.maker.tld/", "https://a.b.maker.tld/"},
    {"HTTPS://MAKER.TLD/X", "https://maker.tld/X"},
    {"https://maker.tld:8443/", "https://maker.tld:8443/"},
    {"https://maker.tld/a%20b", "https://maker.tld/a%20b"},
    // Full-width letters and dots name the same host under the rules for international names.
    {"https://\xef\xbd\x8d"
     "aker.tld/",
     "https://maker.tld/"},
    {"https://maker\xe3\x80\x82tld/", "https://maker.tld/"},
    {"http://maker.tld/", ""},
    {"HTTP://maker.tld/", ""},
    {"ftp://maker.tld/", ""},
    {"file:///etc/passwd", ""},
    {"file://maker.tld/etc/passwd", ""},
    {"javascript:alert('https://maker.tld/')", ""},
    {"data:text/html,https://maker.tld/", ""},
    {"//maker.tld/", ""},
    {"maker.tld/", ""},
    {"/", ""},
    {"", ""},
    {"https:", ""},
    {"https:maker.tld", ""},
    {"https:/maker.tld/", ""},
    {"https:///maker.tld/", ""},
    {"https://", ""},
    {"https://evil.tld/", ""},
    {"https://evilmaker.tld/", ""},
    {"https://maker.tld.evil.tld/", ""},
    {"https://evil.tld/maker.tld", ""},
    {"https://evil.tld/.maker.tld", ""},
    {"https://evil.tld?.maker.tld", ""},
    {"https://evil.tld#.maker.tld", ""},
    {"https://evil.tld\\@maker.tld/", ""},
    {"https://evil.tld\\.maker.tld/", ""},
    {"https://maker.tld@evil.tld/", ""},
    {"https://maker.tld:443@evil.tld/", ""},
    {"https://user@maker.tld/", ""},
    {"https://user:word@maker.tld/", ""},
    {"https://@maker.tld/", ""},
    {"https://:@maker.tld/", ""},
    {"https://maker.tld./", ""},
    {"https://.maker.tld/", ""},
    {"https://maker.tld%2eevil.tld/", ""},
    {"https://evil.tld%2emaker.tld/", ""},
    {"https://maker.tld%00.evil.tld/", ""},
    {"https://evil.tld%2f.maker.tld/", ""},
    {"https://maker.tld:99999/", ""},
    {"https://m\xd0\xb0ker.tld/", ""}, // a Cyrillic letter
    {" https://maker.tld/", ""},
    {"https://maker.tld/ x", ""},
    {"https://maker.tld/\n", ""},
}};

TEST(MakersPage, IsAnAddressOfTheMakerAndNoOther) {
    for (const auto& [text, opened] : pages) {
        const auto page = vendorPage(QString::fromUtf8(text), domain);
        EXPECT_EQ(page ? page->toString(QUrl::FullyEncoded) : QString(), QString::fromUtf8(opened)) << text;
    }
}

TEST(MakersPage, ComparesTheDomainWithoutItsCase) {
    EXPECT_TRUE(vendorPage(u"https://maker.tld/"_s, u"Maker.TLD"_s));
    EXPECT_FALSE(vendorPage(u"https://maker.tld/"_s, u""_s));
}

TEST(UpdateDocument, HasAVersionAndAPage) {
    const auto document = parseUpdateDocument(
        R"({"version": "1.4.2", "page": "https://maker.tld/get", "other": [1, {}]})", domain);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->version, u"1.4.2"_s);
    EXPECT_EQ(document->page, QUrl(u"https://maker.tld/get"_s));
}

TEST(UpdateDocument, KeepsTheVersionAsItCame) {
    for (const QString& version :
         {u""_s, u"%2"_s, u"-1"_s, u"9999999999999999999999"_s, u"٣"_s, u"<img src='x'>"_s}) {
        const auto document = parseUpdateDocument(
            R"({"page":"https://maker.tld/","version":")" + version.toUtf8() + R"("})", domain);
        ASSERT_TRUE(document) << version.toStdString();
        EXPECT_EQ(document->version, version);
    }
}

TEST(UpdateDocument, IsNoneWhenTheAnswerIsAnythingElse) {
    for (const char* json : {
             "",
             "null",
             "1",
             "\"text\"",
             "[]",
             "{}",
             "{",
             "not json",
             "<html></html>",
             R"({"version": "2"})",
             R"({"page": "https://maker.tld/"})",
             R"({"version": 2, "page": "https://maker.tld/"})",
             R"({"version": null, "page": "https://maker.tld/"})",
             R"({"version": ["2"], "page": "https://maker.tld/"})",
             R"({"version": "2", "page": 7})",
             R"({"version": "2", "page": {"url": "https://maker.tld/"}})",
             R"({"version": "2", "page": ""})",
             R"({"version": "2", "page": "no address"})",
             R"({"version": "2", "page": "http://maker.tld/"})",
             R"({"version": "2", "page": "https://other.tld/"})",
             R"({"Version": "2", "Page": "https://maker.tld/"})",
             R"([{"version": "2", "page": "https://maker.tld/"}])",
             R"({"version": "2", "page": "https://maker.tld/"} trailing)",
             "{\"version\": \"\xff\", \"page\": \"https://maker.tld/\"}",
         }) {
        EXPECT_FALSE(parseUpdateDocument(json, domain)) << json;
    }
    EXPECT_FALSE(parseUpdateDocument(QByteArray(500'000, '['), domain));
}

} // namespace Fenwhirl
