# zr: the two commands that matter are `make run` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
RUN_DIR    ?= run
PREFIX     ?= /usr/local
DESTDIR    ?=
RELEASE_BUILD ?= build-release
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 60

.PHONY: all deps configure build run test test-fast test-asan fuzz fuzz-short bench tidy install uninstall clean

all: build

# Only make run, the test targets and make bench install missing packages
# (scripts/setup-deps.sh, through apt-get); make build and make install never do.
deps:
	@scripts/setup-deps.sh

# A build folder counts as configured once its stamp is written, after CMake
# succeeded; a configure that failed (a package missing) leaves no stamp, and
# its cache is removed, so the next make build or make run configures afresh.
CONFIGURED = zr-configured
define configure_into
	@scripts/setup-deps.sh --check-build
	@rm -f $(1)/$(CONFIGURED)
	cmake -S . -B $(1) $(2) || { rm -f $(1)/CMakeCache.txt; exit 1; }
	@touch $(1)/$(CONFIGURED)
endef

$(BUILD)/$(CONFIGURED):
	$(call configure_into,$(BUILD),-DCMAKE_BUILD_TYPE=RelWithDebInfo -DZR_WERROR=ON $(CMAKE_FLAGS))

configure: $(BUILD)/$(CONFIGURED)

build: $(BUILD)/$(CONFIGURED)
	cmake --build $(BUILD) -j $(JOBS)

# Starts the program in a working folder of its own, with copies of the sample
# datasets, so its log, printer file and edits stay out of the source tree.
run: deps
	@$(MAKE) --no-print-directory build
	@mkdir -p $(RUN_DIR)
	@for f in samples/*.zr1; do [ -e "$$f" ] || continue; \
	  [ -e "$(RUN_DIR)/$$(basename $$f)" ] || cp "$$f" "$(RUN_DIR)/"; done
	cd $(RUN_DIR) && ../$(BUILD)/zr

test-fast: deps
	@$(MAKE) --no-print-directory build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZR_WERROR=ON -DZR_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0 \
	  ctest --output-on-failure -j $(JOBS) -LE 'terminal|packaging'

test: test-fast test-asan
	@if [ -f tests/fuzz/CMakeLists.txt ]; then $(MAKE) --no-print-directory fuzz-short; fi

fuzz-build:
	ZR_WITH_CLANG=1 scripts/setup-deps.sh
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZR_FUZZ=ON -DZR_FUZZ_SECONDS=20
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_reader fuzz_key_decoder fuzz_round_trip fuzz_csv_import fuzz_json_import fuzz_study_line

fuzz: fuzz-build
	scripts/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

fuzz-short: fuzz-build
	cd $(FUZZ_BUILD) && ctest --output-on-failure -L fuzz

# Measured with the optimisation the program is built with (make build).
bench:
	ZR_WITH_BENCH=1 scripts/setup-deps.sh
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZR_WERROR=ON -DZR_BENCH=ON
	cmake --build build-bench -j $(JOBS)
	scripts/bench.sh build-bench

# clang-tidy's bugprone and performance checks (.clang-tidy) over src/.
tidy: build
	find src -name '*.cpp' | xargs -P $(JOBS) -n 4 clang-tidy -p $(BUILD) --quiet

# A release build of its own (optimised, without the tests, so without
# GoogleTest or Python), stripped as it is installed. DESTDIR and PREFIX are
# honoured; make uninstall with the same two removes exactly what was put there.
# The installed program loads its drawing module from PREFIX/lib/zr alone, a
# folder fixed when it is built: each install configures the build for its
# PREFIX (relinking the program when the prefix changed).
$(RELEASE_BUILD)/$(CONFIGURED):
	$(call configure_into,$(RELEASE_BUILD),-DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF $(CMAKE_FLAGS))

install: $(RELEASE_BUILD)/$(CONFIGURED)
	cmake -S . -B $(RELEASE_BUILD) -DCMAKE_INSTALL_PREFIX=$(abspath $(PREFIX)) > /dev/null
	cmake --build $(RELEASE_BUILD) -j $(JOBS)
	@scripts/install.sh install $(RELEASE_BUILD) "$(DESTDIR)" "$(PREFIX)"

uninstall:
	@scripts/install.sh uninstall $(RELEASE_BUILD) "$(DESTDIR)" "$(PREFIX)"

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) build-bench
