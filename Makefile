# Tarnwell Suite: `make test` builds and runs every test, `make run` starts the suite.
# `make bench` builds and runs the benchmarks (never part of `make test`).
# `make tsan` builds the test programs of threaded code with ThreadSanitizer and runs them
# (never part of `make test`: a sanitized build of their libraries takes as long again).

TOP       := $(abspath $(dir $(lastword $(MAKEFILE_LIST))))
BUILD     ?= $(TOP)/build
BENCHDIR  ?= $(TOP)/build-bench
TSANDIR   ?= $(TOP)/build-tsan
# The test programs that `make tsan` checks.
TSAN_TESTS ?= devices_tests vanto_filesystem_wmd_win32_tests
JOBS      ?= $(shell nproc)
# Benchmarks with windows run inside one virtual X server, 24 bits deep, at 96 DPI.
XVFB_RUN  := xvfb-run -a -s "-screen 0 1920x1080x24 -dpi 96"

# ccache: one cache for every clone on the machine; paths are taken relative to the checkout
# so that a clone in another folder hits the same entries.
export CCACHE_BASEDIR  := $(TOP)
export CCACHE_NOHASHDIR := 1
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime

CMAKE_ARGS := -G Ninja -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

.PHONY: test run bench tsan deps bench-deps configure build clean format

# GUI tests run on a pool of virtual X servers, one per job (scripts/run-tests.sh).
test: deps build
	$(TOP)/scripts/run-tests.sh $(BUILD) $(JOBS)

run: deps build
	$(BUILD)/bin/tarnwellapp

bench: deps bench-deps
	cmake -S $(TOP) -B $(BENCHDIR) $(CMAKE_ARGS) -DCMAKE_BUILD_TYPE=Release -DTW_BENCHMARKS=ON
	cmake --build $(BENCHDIR) -j$(JOBS)
	@for b in $(BENCHDIR)/bin/*_bench; do echo "== $$b"; $(XVFB_RUN) $$b; done

tsan: deps
	cmake -S $(TOP) -B $(TSANDIR) $(CMAKE_ARGS) -DCMAKE_BUILD_TYPE=Test \
		-DCMAKE_CXX_FLAGS=-fsanitize=thread -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=thread
	cmake --build $(TSANDIR) -j$(JOBS) --target $(TSAN_TESTS)
	@for t in $(TSAN_TESTS); do echo "== $$t"; \
		TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(TOP)/scripts/tsan-suppressions.txt" \
		$(TSANDIR)/bin/$$t || exit 1; done

deps:
	@$(TOP)/scripts/install-packages.sh

bench-deps:
	@$(TOP)/scripts/install-packages.sh $(TOP)/scripts/bench-packages.txt

configure:
	cmake -S $(TOP) -B $(BUILD) $(CMAKE_ARGS) -DCMAKE_BUILD_TYPE=Test

build: configure
	cmake --build $(BUILD) -j$(JOBS)

format:
	@git -C $(TOP) ls-files '*.h' '*.cpp' | (cd $(TOP) && xargs -r clang-format -i)

clean:
	rm -rf $(BUILD) $(BENCHDIR) $(TSANDIR)
