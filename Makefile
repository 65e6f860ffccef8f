# Front door of the build: `make run`, `make check` and `make test` install what the machine lacks
# first (as root), then build; `make deps` installs everything alone; `make bench`, `make package`,
# `make fuzz`. WERROR=1 makes every compiler warning an error (CI builds so).
SANITIZE ?= 0
WERROR ?= 0
JOBS ?= $(shell nproc)

# A fast test takes at most SLOW_BOUND seconds on its own; the sanitizers take about three times as long.
ifeq ($(SANITIZE),1)
BUILD_DIR ?= build-asan
CMAKE_FLAGS += -DKESTRO_SANITIZE=ON
SLOW_BOUND ?= 15
else
BUILD_DIR ?= build
SLOW_BOUND ?= 5
endif
CMAKE_FLAGS += -DKESTRO_WERROR=$(if $(filter 1,$(WERROR)),ON,OFF)
# A compiler cache, where one is installed, shares objects between work trees and rebuilds.
CCACHE := $(shell command -v ccache 2>/dev/null)
ifneq ($(CCACHE),)
LAUNCHER_FLAGS = -DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE) -DCMAKE_C_COMPILER_LAUNCHER=$(CCACHE)
endif
BENCH_DIR ?= build-release
# How long `make bench` edits the 200-page document in the real program while it reads the
# resident memory (bench/measure_edit_memory.sh; 600 for the ten-minute session).
EDIT_SESSION_SECONDS ?= 60
PACKAGE_DIR ?= build-package
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 60
# libstdc++ 12's <source_location> needs clang 15 or later.
FUZZ_CXX ?= clang++-16
# The hand-tagged sentences that `make bench` cross-validates the word-class models on: by default
# the treebanks the build unpacks from data/ud.
UD_DIR ?= $(BENCH_DIR)/ud

APT_PACKAGES = build-essential cmake pkg-config ninja-build \
  qt6-base-dev qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n libgl1-mesa-dev \
  libqt6svg6 qt6-image-formats-plugins \
  libicu-dev libplist++-dev libplist-dev libzip-dev libgumbo-dev \
  libgtest-dev libgmock-dev libbenchmark-dev \
  xvfb xauth xdotool x11-xkb-utils libxcb1-dev desktop-file-utils shared-mime-info fonts-dejavu-core fonts-symbola \
  libreoffice-writer-nogui python3-docx poppler-utils cmark-gfm \
  python3-pyatspi gir1.2-atspi-2.0 at-spi2-core dbus-daemon \
  clang-16 libclang-rt-16-dev clang-format clang-tidy-16

# Marks that what the packages below name is installed; made again when they may have changed.
DEPS_STAMP = .deps-installed

.PHONY: all build deps missing-deps run check test tidy bench package fuzz format clean

all: build

# Every package, installed or brought up to date (as root).
deps:
	tools/deps.sh $(APT_PACKAGES)
	@touch $(DEPS_STAMP)

# Only what is missing, once; nothing to install needs no root.
$(DEPS_STAMP): Makefile package-lock.json
	tools/deps.sh --missing $(APT_PACKAGES)
	@touch $@

# What a build would install first, without installing it.
missing-deps:
	@tools/deps.sh --missing --dry-run $(APT_PACKAGES)

# Configured again when the flags differ from those it was configured with (WERROR=1 and back).
CONFIGURED_FLAGS = $(BUILD_DIR)/.configured-flags
$(shell mkdir -p $(BUILD_DIR) && echo '$(CMAKE_FLAGS)' | cmp -s - $(CONFIGURED_FLAGS) || echo '$(CMAKE_FLAGS)' >$(CONFIGURED_FLAGS))

$(BUILD_DIR)/CMakeCache.txt: $(CONFIGURED_FLAGS) | $(DEPS_STAMP)
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) $(LAUNCHER_FLAGS)

build: $(BUILD_DIR)/CMakeCache.txt | $(DEPS_STAMP)
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	$(BUILD_DIR)/bin/kestro

# The quick loop: the tests labelled fast (half a minute on four cores), a few processes per test
# binary, then a report of the ten longest of them and of those over SLOW_BOUND (it fails nothing:
# times vary by machine), and clang-tidy on the C++ files changed since the branch left main.
check: build
	(cd $(BUILD_DIR) && ctest -C check -L '^check$$' --output-on-failure -j $(JOBS)); status=$$?; \
	  tools/test_times.py --bound $(SLOW_BOUND) $(BUILD_DIR); exit $$status
	tools/check_format.sh --changed .
	JOBS=$(JOBS) tools/check_tidy.sh $(BUILD_DIR)

# Every test, each in a process of its own.
test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# clang-tidy on every C++ file (CI runs it so); any finding fails.
tidy: build
	JOBS=$(JOBS) tools/check_tidy.sh --all $(BUILD_DIR)

bench: | $(DEPS_STAMP)
	cmake -S . -B $(BENCH_DIR) -G Ninja $(LAUNCHER_FLAGS) -DCMAKE_BUILD_TYPE=Release -DKESTRO_BUILD_TESTS=OFF -DKESTRO_BUILD_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS) --target kestro_bench kestro-tag-eval kestro kestro-bench-package
	$(BENCH_DIR)/bin/kestro_bench --benchmark_format=json --benchmark_out=$(BENCH_DIR)/bench.json --benchmark_out_format=json
	bench/measure_memory.sh $(BENCH_DIR)
	bench/measure_edit_memory.sh $(BENCH_DIR) 200 $(EDIT_SESSION_SECONDS)
	@rm -f $(BENCH_DIR)/tagger-eval.txt; for lang in de en; do \
	  if ls $(UD_DIR)/$$lang*.conllu >/dev/null 2>&1; then \
	    $(BENCH_DIR)/bin/kestro-tag-eval --folds 5 --pool $(UD_DIR)/$$lang*.conllu | tee -a $(BENCH_DIR)/tagger-eval.txt; \
	  else echo "No $$lang tagged sentences in $(UD_DIR): its word-class evaluation skipped."; fi; done

# Formats the C++ lines changed since this branch left main (on main: every file), as the
# check in `make test` wants them.
format:
	tools/check_format.sh --fix .

# The Debian package, from a release build without tests: $(PACKAGE_DIR)/kestro_VERSION_ARCH.deb.
package: | $(DEPS_STAMP)
	cmake -S . -B $(PACKAGE_DIR) -G Ninja $(LAUNCHER_FLAGS) -DCMAKE_BUILD_TYPE=Release -DKESTRO_BUILD_TESTS=OFF
	cmake --build $(PACKAGE_DIR) -j $(JOBS)
	cd $(PACKAGE_DIR) && cpack -G DEB

# Every libFuzzer harness in fuzz/, side by side for FUZZ_SECONDS each; any finding fails.
fuzz: | $(DEPS_STAMP)
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_CXX_COMPILER=$(FUZZ_CXX) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DKESTRO_FUZZ=ON -DKESTRO_BUILD_TESTS=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target kestro_fuzzers
	fuzz/run_fuzzers.sh $(FUZZ_DIR) $(FUZZ_SECONDS)

clean:
	rm -rf build build-asan build-release build-package build-fuzz
