/*
 * Tests for the running-scene screenshot tool's retry schedule and freshness rule, and for the
 * image helpers: choosing the encoder and MIME type from a format name, and scaling within pixel
 * bounds. The schedule checks call static members of the tool without creating one, and the image
 * checks use in-memory RGB8 images.
 */
#include "tool_support/quorl_image_encoding.h"
#include "tools/quorl_tool_get_running_scene_screenshot.h"

#include <gtest/gtest.h>

#include <limits>
#include <numeric>

using namespace godot;

namespace {

using Tool = QUORLToolGetRunningSceneScreenshot;

TEST(RunningSceneScreenshotSchedule, TenRetriesOverSixteenAndAHalfSeconds) {
	// The delays add up to 0.5 + 1 + 1 + 7×2 = 16.5 s. expected holds one entry per poll, so
	// MAX_ATTEMPTS may not exceed its ten entries.
	const float expected[] = { 0.5f, 1.0f, 1.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f, 2.0f };
	float total = 0.0f;
	// The first poll has all attempts left; each retry follows a poll with one fewer.
	for (int attempts_left = Tool::MAX_ATTEMPTS, retry = 0; attempts_left >= 1; attempts_left--, retry++) {
		EXPECT_EQ(Tool::retry_delay(attempts_left), expected[retry]) << "retry " << retry + 1;
		total += Tool::retry_delay(attempts_left);
	}
	EXPECT_FLOAT_EQ(total, 16.5f);
}

TEST(RunningSceneScreenshotSchedule, FreshnessComparesWholeSecondsWithTheClock) {
	// A file is fresh when the clock reading is at most 2.0 s past its modification time. For
	// example, modified 1000 at 1002.1 is 2.1 s old and stale. A time ahead of the clock counts as
	// fresh, and a zero time is always stale.
	struct Case {
		uint64_t modified;
		double now;
		bool fresh;
	};
	const Case cases[] = {
		{ 1000, 1002.0, true }, // exactly 2.0 s old
		{ 1000, 1002.1, false },
		{ 1000, 1000.9, true },
		{ 1000, 999.5, true }, // written after the clock's reading
		{ 0, 1002.0, false }, // no modification time: stale
	};
	for (const Case &c : cases) {
		EXPECT_EQ(Tool::is_fresh(c.modified, c.now), c.fresh) << c.modified << " at " << c.now;
	}
}

TEST(ImageEncoding, FormatsPickTheirEncodingAndMimeType) {
	// Each format must produce bytes that start with its encoder's signature and must map to its
	// MIME type. Only "jpg" and "webp", in lowercase, pick those encoders; any other text,
	// including "PNG" and "gif", falls back to PNG. names() lists the three formats in that order.
	Ref<Image> image = Image::create(101, 40, false, Image::FORMAT_RGB8);
	image->fill(Color(0.2f, 0.4f, 0.6f));
	struct Case {
		const char *format;
		const char *mime_type;
		const char *magic;
	};
	const Case cases[] = {
		{ "jpg", "image/jpeg", "\xff\xd8\xff" },
		{ "webp", "image/webp", "RIFF" },
		{ "png", "image/png", "\x89PNG" },
		{ "PNG", "image/png", "\x89PNG" }, // any other text: PNG
		{ "gif", "image/png", "\x89PNG" },
	};
	for (const Case &c : cases) {
		PackedByteArray bytes = encode_image(c.format, image);
		std::string magic(c.magic);
		// The ASSERT stops the case before the comparison reads past a buffer shorter than the
		// signature.
		ASSERT_GE(bytes.size(), int64_t(magic.size())) << c.format;
		EXPECT_EQ(std::string(reinterpret_cast<const char *>(bytes.ptr()), magic.size()), magic) << c.format;
		EXPECT_EQ(mime_type_for_format(c.format), String(c.mime_type)) << c.format;
	}
	EXPECT_EQ(QUORLImageFormats::names(), TypedArray<String>(Array::make("jpg", "webp", "png")));
}

TEST(ImageEncoding, ScaledSizesAreTruncated) {
	// Scaled sides are truncated, not rounded: 1001×0.5 = 500.5 gives 500, and 11×0.5 = 5.5 gives
	// 5. A side of exactly 4096 (1024×4) is allowed. At 0.001, 1080 gives 1.08, truncated to 1. A
	// picture that is already 5000 wide is accepted at scale 1.0.
	struct Case {
		int width, height;
		double scale;
		int expected_width, expected_height;
	};
	const Case cases[] = {
		{ 1920, 1080, 0.8, 1536, 864 },
		{ 1001, 11, 0.5, 500, 5 },
		{ 30, 20, 1.0, 30, 20 },
		{ 30, 20, 2.0, 60, 40 },
		// The bounds: a side of 1 pixel, a side of 4096, and a picture already longer than 4096.
		{ 1920, 1080, 0.001, 1, 1 },
		{ 1024, 600, 4.0, 4096, 2400 },
		{ 5000, 100, 1.0, 5000, 100 },
	};
	for (const Case &c : cases) {
		Ref<Image> image = Image::create(c.width, c.height, false, Image::FORMAT_RGB8);
		EXPECT_EQ(scale_image(image, c.scale), OK) << c.scale;
		EXPECT_EQ(image->get_width(), c.expected_width);
		EXPECT_EQ(image->get_height(), c.expected_height);
	}
}

TEST(ImageEncoding, ScalesOutsideThePictureBoundsAreRefusedBeforeAnyConversion) {
	// Scales outside the bounds return ERR_PARAMETER_RANGE_ERROR and leave the image at its
	// original size. This covers infinity, NaN and values like 1e300, whose products would
	// overflow a pixel count. 1024×4.001 exceeds 4096, and 1080×0.0009 = 0.97 falls below one
	// pixel.
	struct Case {
		int width, height;
		double scale;
	};
	const Case cases[] = {
		{ 1024, 600, 1e10 },
		{ 1024, 600, 1e300 },
		{ 1024, 600, std::numeric_limits<double>::infinity() },
		{ 1024, 600, std::numeric_limits<double>::quiet_NaN() },
		{ 1024, 600, 1e-4 },
		{ 1024, 600, 4.001 },
		{ 1920, 1080, 0.0009 },
		{ 5000, 100, 1.001 },
	};
	for (const Case &c : cases) {
		Ref<Image> image = Image::create(c.width, c.height, false, Image::FORMAT_RGB8);
		EXPECT_EQ(scale_image(image, c.scale), ERR_PARAMETER_RANGE_ERROR) << c.scale;
		EXPECT_EQ(image->get_width(), c.width);
		EXPECT_EQ(image->get_height(), c.height);
	}
	// The bounds as a client sees them, rounded inward, are honoured themselves.
	for (const Vector2i size : { Vector2i(1024, 600), Vector2i(1920, 1080), Vector2i(1366, 768), Vector2i(5000, 100), Vector2i(3, 7) }) {
		// min_scale and max_scale round inward to four decimals, so each bound passes is_honoured
		// itself. For 1024×600, 1/600 = 0.001666… rounds up to 0.0017, which gives 600×0.0017 =
		// 1.02 px. For 1920 wide, 4096/1920 = 2.13333… rounds down to 2.1333.
		for (const double bound : { QUORLPictureScale::min_scale(size.x, size.y), QUORLPictureScale::max_scale(size.x, size.y) }) {
			EXPECT_TRUE(QUORLPictureScale::is_honoured(size.x, size.y, bound)) << size.x << "x" << size.y << " by " << bound;
		}
	}
	EXPECT_EQ(QUORLPictureScale::min_scale(1024, 600), 0.0017);
	EXPECT_EQ(QUORLPictureScale::max_scale(1024, 600), 4.0);
	EXPECT_EQ(QUORLPictureScale::max_scale(1920, 1080), 2.1333);
}

} // namespace
