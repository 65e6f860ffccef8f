/*
 * Checks how an object finds its window, document and settings: through its owner if it has one,
 * otherwise through the application delegate's current window. The tests break that chain at
 * different links, switch the current window between reads, and compare the values that come out.
 * The delegate is shared state, installed only while a FakeAppDelegate lives, so where it is
 * declared decides what the lookups can reach.
 */
#include "kestro_fakes.hpp"

#include <gtest/gtest.h>

TEST(LXKestroConnectorsModule, BrokenChainsGiveNothingWhileConstantsStay)
{
    // With neither an owner nor a delegate, lookups end in null or an invalid value, and the view
    // mode falls back to Source.
    OwnedObject loose;
    EXPECT_EQ(loose.window_controller(), nullptr);
    EXPECT_EQ(loose.document(), nullptr);
    EXPECT_EQ(loose.processor_config(), nullptr);
    EXPECT_FALSE(loose.processor_cval("gap_length").isValid());
    EXPECT_EQ(loose.current_view_mode(), LXViewMode::Source);
    EXPECT_EQ(loose.gap_marker(), "_");
    EXPECT_EQ(loose.source_view_tag(), 1);
    EXPECT_EQ(loose.preview_view_tag(), 2);
    EXPECT_EQ(loose.gap_regex().findAll("a _b_ c").size(), 1);

    // From here the chain reaches a window but stops at its null document.
    FakeAppDelegate app;
    FakeWindowController closed(nullptr);  // its document has closed
    app.current = &closed;
    EXPECT_EQ(loose.window_controller(), &closed);
    EXPECT_EQ(loose.document(), nullptr);
    EXPECT_EQ(LXKestroConnectorsModule::document_of(&closed), nullptr);
    EXPECT_EQ(LXKestroConnectorsModule::document_of(nullptr), nullptr);
    EXPECT_FALSE(loose.processor_cval("gap_length").isValid());

    // This chain is whole, so the invalid value comes from the unknown key alone.
    FakeDocument doc;
    OwnedObject owned(&doc);
    EXPECT_FALSE(owned.processor_cval("no_such_setting").isValid());
}

// Objects of a window read their own document whichever window is current; objects of no window
// follow the current one.
TEST(LXKestroConnectorsModule, OwnedObjectsReadTheirOwnDocumentLooseOnesTheCurrent)
{
    FakeDocument doc_a, doc_b;
    doc_a.set("gap_length", qint64(3));
    doc_b.set("gap_length", qint64(7));
    FakeWindowController window_a(&doc_a), window_b(&doc_b);
    // Only the current window is in Preview, so an object that wrongly asked it would not report
    // Source.
    window_b.view_mode = LXViewMode::Preview;
    FakeAppDelegate app;
    app.current = &window_b;

    OwnedObject of_window_a(&window_a), of_document_a(&doc_a), loose;
    EXPECT_EQ(of_window_a.window_controller(), &window_a);
    EXPECT_EQ(of_document_a.window_controller(), nullptr) << "a document knows no window";
    for (const OwnedObject *object : {&of_window_a, &of_document_a}) {
        EXPECT_EQ(object->document(), &doc_a);
        EXPECT_EQ(object->processor_config(), doc_a.config.get());
        EXPECT_EQ(object->source_config(), doc_a.source.get());
        EXPECT_EQ(object->processor_cval("gap_length"), qint64(3));
        EXPECT_EQ(object->current_view_mode(), LXViewMode::Source);
    }
    EXPECT_EQ(loose.document(), &doc_b);
    EXPECT_EQ(loose.processor_cval("gap_length"), qint64(7));
    EXPECT_EQ(loose.current_view_mode(), LXViewMode::Preview);

    // The same object now gives 3 instead of 7, so the current window is looked up at each read
    // and must not be cached.
    app.current = &window_a;
    EXPECT_EQ(loose.processor_cval("gap_length"), qint64(3));

    OwnedObject part;
    // Until this call the object is loose; with window_b current again, it would return doc_b if
    // it had not taken over the other's owner.
    part.share_owner(of_document_a);
    app.current = &window_b;
    EXPECT_EQ(part.document(), &doc_a);
}

TEST(LXKestroConnectorsModule, SourceValueReadsTheExerciseModel)
{
    FakeDocument doc;
    doc.set("nth_word_gap_every", qint64(5));
    // The source configuration is given a conflicting 0, so a source_cval that read it would not
    // return the 5 set through the document.
    doc.source->value_for_key("nth_word_gap_every")->set_value(qint64(0));
    OwnedObject object(&doc);
    EXPECT_EQ(object.source_cval("nth_word_gap_every"), qint64(5));
    EXPECT_EQ(object.processor_cval("nth_word_gap_every"), qint64(5));
}

TEST(LXKestroConnectorsModule, SettingValuesReadAsSwitchesAndNumbers)
{
    struct Case {
        QVariant value;
        bool on;
        qint64 integer;
    };
    // Fractions are cut towards zero (-2.9 gives -2), a huge number is held at the 32-bit maximum,
    // and text is not parsed: "1" counts as off and 0.
    const QList<Case> cases = {
        {QVariant(), false, 0},    {true, true, 1},          {false, false, 0}, {qint64(0), false, 0},
        {qint64(-3), true, -3},    {2.9, true, 2},           {-2.9, true, -2},  {0.0, false, 0},
        {1e300, true, 2147483647}, {QString("1"), false, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(LXKestroConnectorsModule::is_on(c.value), c.on) << c.value.toString().toStdString();
        EXPECT_EQ(LXKestroConnectorsModule::integer_of(c.value), c.integer) << c.value.toString().toStdString();
    }
}
