#include "shell/head_scripts.hpp"

#include <gtest/gtest.h>

namespace shell {
namespace {

const std::vector<std::string> kScripts = {"first()", "second()"};
constexpr std::string_view kElements = "<script>first()</script><script>second()</script>";

TEST(InsertHeadScripts, PutsTheScriptsFirstInTheHead) {
  const struct {
    std::string_view html;
    std::string expected;
  } cases[] = {
      {"<!DOCTYPE html><html><head><title>T</title></head><body></body></html>",
       "<!DOCTYPE html><html><head>" + std::string(kElements) + "<title>T</title></head><body></body></html>"},
      {"<HTML><HEAD lang=\"en\"><meta charset=\"UTF-8\"></HEAD></HTML>",
       "<HTML><HEAD lang=\"en\">" + std::string(kElements) + "<meta charset=\"UTF-8\"></HEAD></HTML>"},
      {"<head data-x=\"a>b\"><title>T</title></head>",
       "<head data-x=\"a>b\">" + std::string(kElements) + "<title>T</title></head>"},
      // A commented-out head is not the head.
      {"<html><!-- <head> --><head></head></html>",
       "<html><!-- <head> --><head>" + std::string(kElements) + "</head></html>"},
      // Nor is a look-alike tag, which opens the head implicitly in front of itself.
      {"<header></header><head></head>", "<head>" + std::string(kElements) + "</head><header></header><head></head>"},
      // Without a head tag the head opens before the first element that is not <html>.
      {"<!DOCTYPE html><html><body><p>x</p></body></html>",
       "<!DOCTYPE html><html><head>" + std::string(kElements) + "</head><body><p>x</p></body></html>"},
      {"<!DOCTYPE html>\n<title>T</title>",
       "<!DOCTYPE html>\n<head>" + std::string(kElements) + "</head><title>T</title>"},
      {"", "<head>" + std::string(kElements) + "</head>"},
      {"just text", "<head>" + std::string(kElements) + "</head>just text"},
  };
  for (const auto& c : cases) EXPECT_EQ(InsertHeadScripts(c.html, kScripts), c.expected) << c.html;
}

TEST(InsertHeadScripts, GivesEveryScriptTheNonce) {
  EXPECT_EQ(InsertHeadScripts("<head></head>", kScripts, "n0nce"),
            "<head><script nonce=\"n0nce\">first()</script><script nonce=\"n0nce\">second()</script></head>");
}

}  // namespace
}  // namespace shell
